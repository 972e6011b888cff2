unit Broken;

interface

type
  TThing = class
    procedure Work;
    procedure WndProc;
  end;

procedure Run;

implementation

{ No name after the class dot: a warning, the run goes on. }
procedure TThing.(Sender: TObject);
begin
end;

{ Measured while the program idles: a warning without a "*** " line. }
procedure TThing.WndProc;
begin
end;

procedure Run;
begin
end;

end.

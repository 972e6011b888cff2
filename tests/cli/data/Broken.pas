unit Broken;

interface

type
  TThing = class
    procedure Work;
  end;

procedure Run;

implementation

{ No name after the class dot: a warning, the run goes on. }
procedure TThing.(Sender: TObject);
begin
end;

procedure Run;
begin
end;

end.

unit Broken;

interface

type
  TThing = class
    procedure Work;
  end;

procedure Run;

implementation

{ The heading is cut after the class dot: a warning, the run goes on. }
procedure TThing. Work;
begin
end;

procedure Run;
begin
end;

end.

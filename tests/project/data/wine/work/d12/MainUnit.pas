unit MainUnit;

interface

procedure MainUnitRun;

implementation

procedure MainUnitRun;
begin
end;

end.

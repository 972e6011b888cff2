unit LibUnit;

interface

procedure LibUnitRun;

implementation

procedure LibUnitRun;
begin
end;

end.

unit CommonUnit;

interface

procedure CommonUnitRun;

implementation

procedure CommonUnitRun;
begin
end;

end.

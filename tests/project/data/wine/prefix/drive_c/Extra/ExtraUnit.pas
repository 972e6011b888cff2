unit ExtraUnit;

interface

procedure ExtraUnitRun;

implementation

procedure ExtraUnitRun;
begin
end;

end.

unit AppMain;

interface

procedure AppMainRun;

implementation

procedure AppMainRun;
begin
end;

end.

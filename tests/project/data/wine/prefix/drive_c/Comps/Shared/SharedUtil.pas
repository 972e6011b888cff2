unit SharedUtil;

interface

procedure SharedUtilRun;

implementation

procedure SharedUtilRun;
begin
end;

end.

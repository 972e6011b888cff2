program older_program;

uses
  SysUtils;

procedure Go;
begin
  Application.Run;
end;

begin
  Application.Initialize;
  Application.Run;
end.

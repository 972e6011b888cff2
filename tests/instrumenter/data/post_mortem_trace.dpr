program post_mortem_trace;

{$APPTYPE CONSOLE}

uses
  SysUtils, Forms;

type
  TJob = class
    procedure Run;
  end;

procedure TJob.Run;
begin
  //PROFILE-BEGIN:Job's inner part
  WriteLn('inner');
  //PROFILE-END
end;

procedure Step(N: Integer);
begin
  WriteLn(N);
end;

begin
  Step(1);
  Application.Run;
end.

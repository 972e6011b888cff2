program substitutions;

uses SysUtils;

type
  TApplication = class
    Running: Boolean;
    procedure ProcessMessages;
    procedure HandleMessage;
    procedure Run;
  end;

var
  Application: TApplication;

procedure TApplication.ProcessMessages;
begin
  WriteLn('plain ProcessMessages');
end;

procedure TApplication.HandleMessage;
begin
  WriteLn('plain HandleMessage');
end;

procedure TApplication.Run;
begin
  WriteLn('plain Run');
end;

function MessageDlg(const Msg: string; DlgType, Buttons, HelpCtx: Longint): Integer;
begin
  WriteLn('plain MessageDlg ', Msg);
  Result := 1;
end;

procedure CommentRunsOn;
begin
  Application.ProcessMessages; (* let the UI
    repaint *)
  Application.HandleMessage; { and a brace
    comment }
  Application.ProcessMessages; // one line
end;

procedure Dialogs;
var
  R: Integer;
begin
  R := MessageDlg('spread', 1,
    2, 0);
  if MessageDlg('cond', 1, 2, 0) = 1 then WriteLn('yes');
  WriteLn(R);
end;

procedure DirectiveOnLine;
begin
  Application.ProcessMessages; {$IFDEF NEVER} WriteLn('never'); {$ENDIF}
end;

procedure RunWithoutSemicolon(Go: Boolean);
begin
  if Go then Application.Run
  else WriteLn('no run');
  if Application.Running and
     (ParamCount = 0) then
    WriteLn('running');
end;

procedure RunAndEnd;
begin
  Application.Run; end;

procedure RunLast;
begin
  Application.Run
end;

procedure AfterRuns;
begin
  Application.HandleMessage;
end;

begin
  Application := TApplication.Create;
  CommentRunsOn;
  Dialogs;
  DirectiveOnLine;
  RunWithoutSemicolon(True);
  RunWithoutSemicolon(False);
  RunAndEnd;
  RunLast;
  AfterRuns;
  Application.Run;
  Application.Free;
end.

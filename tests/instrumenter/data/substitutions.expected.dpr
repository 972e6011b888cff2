{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
program substitutions;

uses SysUtils{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}
{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}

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
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,2 or $A8BE0000); {$ENDIF}
  WriteLn('plain ProcessMessages');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

procedure TApplication.HandleMessage;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,3 or $A8BE0000); {$ENDIF}
  WriteLn('plain HandleMessage');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end;{$ENDIF}
end;

procedure TApplication.Run;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,4 or $A8BE0000); {$ENDIF}
  WriteLn('plain Run');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(4); end;{$ENDIF}
end;

function MessageDlg(const Msg: string; DlgType, Buttons, HelpCtx: Longint): Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,5 or $A8BE0000); {$ENDIF}
  WriteLn('plain MessageDlg ', Msg);
  Result := 1;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(5); end;{$ENDIF}
end;

procedure CommentRunsOn;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,6 or $A8BE0000); {$ENDIF}
{$IFDEF PROFILE}  Mevlor.ProcessMessages; {$ENDIF}
{$IFNDEF PROFILE}  Application.ProcessMessages; {$ENDIF}(* let the UI
    repaint *)
{$IFDEF PROFILE}  Mevlor.HandleMessage; {$ENDIF}
{$IFNDEF PROFILE}  Application.HandleMessage; {$ENDIF}{ and a brace
    comment }
{$IFDEF PROFILE}  Mevlor.ProcessMessages; {$ENDIF}// one line
{$IFNDEF PROFILE}  Application.ProcessMessages; {$ENDIF}// one line
{$IFDEF PROFILE}finally; Mevlor.ProfExit(6); end;{$ENDIF}
end;

procedure Dialogs;
var
  R: Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,7 or $A8BE0000); {$ENDIF}
{$IFDEF PROFILE}  R := Mevlor.MessageDlg('spread', 1,{$ENDIF}
{$IFNDEF PROFILE}  R := MessageDlg('spread', 1,{$ENDIF}
    2, 0);
{$IFDEF PROFILE}  if Mevlor.MessageDlg('cond', 1, 2, 0) = 1 then WriteLn('yes');{$ENDIF}
{$IFNDEF PROFILE}  if MessageDlg('cond', 1, 2, 0) = 1 then WriteLn('yes');{$ENDIF}
  WriteLn(R);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(7); end;{$ENDIF}
end;

procedure DirectiveOnLine;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,8 or $A8BE0000); {$ENDIF}
  Application.ProcessMessages; {$IFDEF NEVER} WriteLn('never'); {$ENDIF}
{$IFDEF PROFILE}finally; Mevlor.ProfExit(8); end;{$ENDIF}
end;

procedure RunWithoutSemicolon(Go: Boolean);
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,9 or $A8BE0000); {$ENDIF}
  if Go then {$IFDEF PROFILE}BEGIN Mevlor.ProfOnlineOperation; {$ENDIF}Application.Run{$IFDEF PROFILE}; Mevlor.ProfCloseOnlineOperation; END{$ENDIF}
  else WriteLn('no run');
  if Application.Running and
     (ParamCount = 0) then
    WriteLn('running');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(9); end;{$ENDIF}
end;

procedure RunAndEnd;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,10 or $A8BE0000); {$ENDIF}
  {$IFDEF PROFILE}BEGIN Mevlor.ProfOnlineOperation; {$ENDIF}Application.Run{$IFDEF PROFILE}; Mevlor.ProfCloseOnlineOperation; END{$ENDIF}; {$IFDEF PROFILE}finally; Mevlor.ProfExit(10); end;{$ENDIF}end;

procedure RunLast;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,11 or $A8BE0000); {$ENDIF}
  {$IFDEF PROFILE}BEGIN Mevlor.ProfOnlineOperation; {$ENDIF}Application.Run{$IFDEF PROFILE}; Mevlor.ProfCloseOnlineOperation; END{$ENDIF}
{$IFDEF PROFILE}finally; Mevlor.ProfExit(11); end;{$ENDIF}
end;

procedure AfterRuns;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,12 or $A8BE0000); {$ENDIF}
{$IFDEF PROFILE}  Mevlor.HandleMessage;{$ENDIF}
{$IFNDEF PROFILE}  Application.HandleMessage;{$ENDIF}
{$IFDEF PROFILE}finally; Mevlor.ProfExit(12); end;{$ENDIF}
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
{$IFDEF PROFILE} BEGIN Mevlor.ProfOnlineOperation; {$ENDIF}
  Application.Run;
{$IFDEF PROFILE} Mevlor.ProfCloseOnlineOperation; END; {$ENDIF}
  Application.Free;
end.

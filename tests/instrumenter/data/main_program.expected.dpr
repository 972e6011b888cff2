{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
program main_program;

{$APPTYPE CONSOLE}

uses
  SysUtils,
  Forms, Dialogs,
  Helper in 'sub\helper.pas'{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}
{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}

procedure Over(X: Integer); overload;
begin
  WriteLn(X);
end;

procedure Wait;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}
{$IFDEF PROFILE}  Mevlor.ProcessMessages; {$ENDIF}// wait
{$IFNDEF PROFILE}  Application.ProcessMessages; {$ENDIF}// wait
  MyApplication.ProcessMessages;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

function Ask: Boolean;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,3 or $A8BE0000); {$ENDIF}
{$IFDEF PROFILE}  Result := Mevlor.MessageDlgPos('Go on?', mtConfirmation, [mbYes, mbNo], 0, 10, 10) = mrYes;{$ENDIF}
{$IFNDEF PROFILE}  Result := MessageDlgPos('Go on?', mtConfirmation, [mbYes, mbNo], 0, 10, 10) = mrYes;{$ENDIF}
{$IFDEF PROFILE}  if Mevlor.MessageDlg('Sure?',{$ENDIF}
{$IFNDEF PROFILE}  if MessageDlg('Sure?',{$ENDIF}
    mtConfirmation, [mbYes, mbNo], 0) = mrNo then
    Result := False;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end;{$ENDIF}
end;

procedure Tell;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,4 or $A8BE0000); {$ENDIF}
{$IFDEF PROFILE}  Mevlor.MessageDlg('Done', mtInformation, [mbOK], 0); {$ENDIF}
{$IFNDEF PROFILE}  MessageDlg('Done', mtInformation, [mbOK], 0); {$ENDIF}{$IFDEF PROFILE}finally; Mevlor.ProfExit(4); end;{$ENDIF}end;

begin
  Application.Initialize;
{$IFDEF PROFILE} BEGIN Mevlor.ProfOnlineOperation; {$ENDIF}
  Application.Run;
{$IFDEF PROFILE} Mevlor.ProfCloseOnlineOperation; END; {$ENDIF}
end.

{$IFDEF PROFILE} {TIME=2} {$ENDIF}
{$IFDEF PROFILE} {$O-} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
{$IFDEF PROFILE} {$INLINE OFF} {$ENDIF }
unit older_instrumented;

interface

uses SysUtils{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}

type
  TWorker = class
    procedure Step;
  end;

function Inc1(A: Integer): Integer;

implementation

function Inc1(A: Integer): Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}
      Result := A + 1;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

procedure TWorker.Step;
label 1;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,3 or $A8BE0000); {$ENDIF}
{$IFDEF PROFILE}  Mevlor.ProcessMessages; {$ENDIF}// wait
{$IFNDEF PROFILE}  Application.ProcessMessages; {$ENDIF}// wait
  goto 1;
1: 
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end;{$ENDIF}
   end;

procedure Shown;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,4 or $A8BE0000); {$ENDIF}
{$IFDEF PROFILE}  if Mevlor.MessageDlg('x', mtInformation, [mbOK], 0) = mrOk then Exit;{$ENDIF}
{$IFNDEF PROFILE}  if MessageDlg('x', mtInformation, [mbOK], 0) = mrOk then Exit;{$ENDIF}
{$IFDEF PROFILE}finally; Mevlor.ProfExit(4); end;{$ENDIF}
end;

initialization
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,5 or $A8BE0000); {$ENDIF}
  Inc1(1);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(5); end;{$ENDIF}
finalization
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,6 or $A8BE0000); {$ENDIF}
  Inc1(2);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(6); end;{$ENDIF}
end.

{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
program older_program;

uses
  SysUtils{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}
{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}

procedure Go;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}
{$IFDEF PROFILE} BEGIN Mevlor.ProfOnlineOperation; {$ENDIF}
  Application.Run;
{$IFDEF PROFILE} Mevlor.ProfCloseOnlineOperation; END; {$ENDIF}
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

begin
  Application.Initialize;
{$IFDEF PROFILE} BEGIN Mevlor.ProfOnlineOperation; {$ENDIF}
  Application.Run;
{$IFDEF PROFILE} Mevlor.ProfCloseOnlineOperation; END; {$ENDIF}
end.

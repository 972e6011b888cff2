{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
program Activation;

uses SysUtils{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}
{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}

procedure Counted;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $00640000); {$ENDIF}
  Sleep(0);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end; {$ENDIF}
end;

procedure Starter;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,3 or $00640000); {$ENDIF}
  Counted;
  Counted;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end; {$ENDIF}
end;

begin
  Counted;
{$IFDEF PROFILE}
  Mevlor.ProfActivate;
{$ENDIF}
  Counted;
  Counted;
{$IFDEF PROFILE}
  Mevlor.ProfDeActivate;
{$ENDIF}
  Counted;
  Starter;
end.

{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit init_begin;

interface

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
var
  Ready: Boolean;

implementation

initialization
  begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}
    Ready := True;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
  end;
end.

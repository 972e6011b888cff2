{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit mode_after_interface;

interface

{$mode fpc}
{$IFDEF PROFILE}{$MODESWITCH EXCEPTIONS}{$ENDIF}

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
function One: Integer;

implementation

function One: Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}
  One := 1;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

end.

{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit uses_comment;

interface

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
(* Kept for later:
{$IFDEF OLD_API}
  procedure OldCall;
{$ENDIF}
*)

function Nine: Integer;

implementation

function Nine: Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}
  Nine := 9;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

end.

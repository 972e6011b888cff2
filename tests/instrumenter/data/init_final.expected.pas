{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit init_final;

interface

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
var
  Counter: Integer;

implementation

procedure Bump;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}
  Inc(Counter);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

initialization
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,3 or $A8BE0000); {$ENDIF}
  Counter := 0;
  Bump;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end;{$ENDIF}
finalization
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,4 or $A8BE0000); {$ENDIF}
  Bump;
  Counter := 0;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(4); end;{$ENDIF}
end.

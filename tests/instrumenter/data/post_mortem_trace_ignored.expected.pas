{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit post_mortem_trace_ignored;

interface

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
procedure Touch;

implementation

procedure Touch;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}
  WriteLn('touch');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

initialization
  Touch;
finalization
  WriteLn('bye');
end.

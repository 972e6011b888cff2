{$IFDEF PROFILE} {TIME=1} {$ENDIF}
{$IFDEF PROFILE} {$O-} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
{$IFDEF PROFILE} {$INLINE OFF} {$ENDIF }
unit optimisation;

interface

uses
  SysUtils{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}

procedure Fast;
procedure Slow;

implementation

procedure Fast;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}
  WriteLn('fast');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

{$O+}
{$IFDEF PROFILE} {$O-} {$ENDIF }
procedure Slow;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,3 or $A8BE0000); {$ENDIF}
  WriteLn('slow');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end;{$ENDIF}
end;

end.

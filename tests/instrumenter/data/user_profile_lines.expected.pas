{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit user_profile_lines;
// Guarded calls of the measurement API: {$IFDEF PROFILE} ... {$ENDIF}

interface

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
procedure Work;

implementation

uses SysUtils;

const
  Note = '{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}';
  Other = '{$IFNDEF PROFILE}';

procedure Work;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}
{$IFDEF PROFILE}if Mevlor.ProfIstAktiv then WriteLn('active');{$ENDIF}
  WriteLn(Note, Other);
{$IFDEF PROFILE}
  Mevlor.ProfDeActivate;
  Mevlor.ProfActivate;
{$ENDIF}
  {$IFDEF PROFILE} { the user's own comment } {$ENDIF}
{$IFNDEF PROFILE}
  WriteLn('plain build');
{$ENDIF}
{$IFNDEF PROFILE}WriteLn('plain only');{$ENDIF}
{$IFDEF PROFILE} { Do not delete: the user's own note } {$ENDIF}
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

end.

{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
library library_no_uses;

{ No uses clause: the interface unit gets a uses line of its own, after
  the mode switch and before the conditional region. }
{$mode delphi}{$H+}
{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
{$IFDEF DEBUG}
{$ASSERTIONS ON}
{$ENDIF}
function IsVowel(C: Char): Boolean;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}
  Result := Pos(C, 'aeiou') > 0;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

function CountVowels(Text: PChar): Integer; cdecl;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,3 or $A8BE0000); {$ENDIF}
  Result := 0;
  while Text^ <> #0 do
  begin
    if IsVowel(Text^) then
      Inc(Result);
    Inc(Text);
  end;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end;{$ENDIF}
end;

exports
  CountVowels;

begin
end.

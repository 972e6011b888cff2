library library_no_uses;

{ No uses clause: the interface unit gets a uses line of its own, after
  the mode switch and before the conditional region. }
{$mode delphi}{$H+}
{$IFDEF DEBUG}
{$ASSERTIONS ON}
{$ENDIF}
function IsVowel(C: Char): Boolean;
begin
  Result := Pos(C, 'aeiou') > 0;
end;

function CountVowels(Text: PChar): Integer; cdecl;
begin
  Result := 0;
  while Text^ <> #0 do
  begin
    if IsVowel(Text^) then
      Inc(Result);
    Inc(Text);
  end;
end;

exports
  CountVowels;

begin
end.

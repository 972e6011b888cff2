library TextLib;

{ Loaded and unloaded by the program while it runs. }

function IsVowel(C: AnsiChar): Boolean;
begin
  Result := C in ['a', 'e', 'i', 'o', 'u'];
end;

function CountVowels(Text: PAnsiChar): Integer; cdecl;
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

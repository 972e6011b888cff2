unit TextStats;

interface

procedure RunTextStats;

implementation

uses
  SysUtils, Classes;

const
  Words: array[0..7] of string =
    ('alpha', 'beta', 'gamma', 'delta', 'epsilon', 'zeta', 'eta', 'theta');

function BuildText(WordCount: Integer): string;
var
  I: Integer;
  Builder: TStringList;
begin
  Builder := TStringList.Create;
  try
    for I := 0 to WordCount - 1 do
      Builder.Add(Words[(I * 7 + I div 5 + I div 11) mod Length(Words)]);
    Result := Builder.DelimitedText;
  finally
    Builder.Free;
  end;
end;

procedure CountWords(const Text: string; Counts: TStringList);

  function NextWord(var P: Integer): string;
  var
    Start: Integer;
  begin
    while (P <= Length(Text)) and (Text[P] = ',') do
      Inc(P);
    Start := P;
    while (P <= Length(Text)) and (Text[P] <> ',') do
      Inc(P);
    Result := Copy(Text, Start, P - Start);
  end;

var
  P, Index: Integer;
  W: string;
begin
  P := 1;
  while P <= Length(Text) do
  begin
    W := NextWord(P);
    if W = '' then
      Continue;
    Index := Counts.IndexOf(W);
    if Index < 0 then
      Counts.AddObject(W, TObject(PtrInt(1)))
    else
      Counts.Objects[Index] := TObject(PtrInt(Counts.Objects[Index]) + 1);
  end;
end;

procedure RunTextStats;
var
  Counts: TStringList;
  I: Integer;
begin
  Counts := TStringList.Create;
  try
    CountWords(BuildText(30000), Counts);
    Counts.Sort;
    for I := 0 to Counts.Count - 1 do
      WriteLn(Counts[I], ' ', PtrInt(Counts.Objects[I]));
  finally
    Counts.Free;
  end;
end;

end.

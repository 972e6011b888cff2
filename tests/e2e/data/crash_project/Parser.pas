unit Parser;

interface

type
  TParser = class
  private
    function Check(const Item: string; Depth: Integer): Integer;
  public
    function Parse(const Text: string): Integer;
  end;

implementation

uses
  SysUtils, Classes;

var
  Parsed: Integer;

function TParser.Check(const Item: string; Depth: Integer): Integer;
begin
  if Depth > 0 then
    Result := Check(Item, Depth - 1)
  else
    Result := StrToInt(Item);
end;

function TParser.Parse(const Text: string): Integer;
var
  Items: TStringList;
  I: Integer;
begin
  Result := 0;
  Items := TStringList.Create;
  try
    Items.CommaText := Text;
    for I := 0 to Items.Count - 1 do
      Result := Result + Check(Items[I], 2);
    Inc(Parsed);
  finally
    Items.Free;
  end;
end;

initialization
  Parsed := 0;
end.

unit AppWork;

interface

type
  TStepFunc = function(X: Integer): Integer; cdecl;

{ Handed to the library, which calls it back. }
function Twice(X: Integer): Integer; cdecl;
procedure RunLocal;

implementation

function Twice(X: Integer): Integer; cdecl;
begin
  Result := 2 * X;
end;

procedure RunLocal;
var
  I, Total: Integer;
begin
  Total := 0;
  for I := 1 to 4 do
    Total := Total + Twice(I);
  WriteLn('local: ', Total);
end;

end.

unit goto_label;

interface

function FirstNegative(const A: array of Integer): Integer;
function Skip(X: Integer): Integer;

implementation

function FirstNegative(const A: array of Integer): Integer;
label
  Done;
var
  I: Integer;
begin Result := -1;
  for I := 0 to High(A) do
    if A[I] < 0 then
    begin
      Result := I;
      goto Done;
    end;
Done:
end;

function Skip(X: Integer): Integer;
label
  1;
begin if X > 0 then goto 1;
  X := -X;
  1: Result := X; end;

end.

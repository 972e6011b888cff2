unit LibWork;

interface

function Square(X: Integer): Int64;

implementation

function Square(X: Integer): Int64;
begin
  Result := Int64(X) * X;
end;

end.

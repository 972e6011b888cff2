unit Calc;

interface

function Square(X: Integer): Integer;

implementation

function Square(X: Integer): Integer;

  function Times(A, B: Integer): Integer;
  begin
    Result := A * B;
  end;

begin
  Result := Times(X, X);
end;

end.

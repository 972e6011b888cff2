unit no_uses;

interface

{ A unit without any uses clause. }

function Twice(X: Integer): Integer;

implementation

function Twice(X: Integer): Integer;
begin
  Result := 2 * X;
end;

end.

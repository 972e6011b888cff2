unit generic_constraints;

{ Heading shapes of other compilers and modes: constraints in the type
  parameter list, the objfpc "generic" keyword, a class method of a generic
  nested type. Recognised, not compiled. }

interface

implementation

function Max<T: record; U: class, constructor>(const A: T; const B: U): T;
begin
  Result := A;
end;

generic function Twice<T>(const X: T): T;
begin
  Result := X + X;
end;

class procedure TOuter<T>.TInner<U>.Reset;
begin
end;

procedure TList<TPair<TKey, TValue>>.Clear;
begin
end;

end.

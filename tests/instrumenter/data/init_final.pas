unit init_final;

interface

var
  Counter: Integer;

implementation

procedure Bump;
begin
  Inc(Counter);
end;

initialization
  Counter := 0;
  Bump;
finalization
  Bump;
  Counter := 0;
end.

program generic_user;

{$APPTYPE CONSOLE}

uses
  generic_unit;

var
  B: TBox<Integer>;
begin
  B := TBox<Integer>.Create(42);
  WriteLn(B.Get);
  B.Free;
end.

unit pricing;

{$mode objfpc}{$H+}

interface

function PriceOf(Quantity: Integer): Double;

implementation

const
  UnitPrice = 2.5;

function Discount(Quantity: Integer): Double;
begin
  {$IF FPC_FULLVERSION >= 30000}
  if Quantity > 5 then
    Result := 0.1
  else
    Result := 0;
  {$ELSE}
  Result := 0;
  {$ENDIF}
end;

function PriceOf(Quantity: Integer): Double;
begin
  Result := Quantity * UnitPrice * (1 - Discount(Quantity));
end;

end.

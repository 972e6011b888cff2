library MathLib;

uses
  LibWork in 'LibWork.pas';

type
  TStepFunc = function(X: Integer): Integer; cdecl;

function SumOfSquares(N: Integer): Int64; cdecl;
var
  I: Integer;
begin
  Result := 0;
  for I := 1 to N do
    Result := Result + Square(I);
end;

function ApplyTimes(F: TStepFunc; N: Integer): Int64; cdecl;
var
  I: Integer;
begin
  Result := 0;
  for I := 1 to N do
    Result := Result + F(I);
end;

exports
  SumOfSquares,
  ApplyTimes;

begin
end.

program Project;

uses
  Calc in 'Calc.pas';

begin
  WriteLn(Square(3));
end.

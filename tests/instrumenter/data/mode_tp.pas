unit mode_tp;

{$MODE TP}

interface

function Twice(X: Integer): Integer;

implementation

function Twice(X: Integer): Integer;
begin
  Twice := 2 * X;
end;

end.

unit include_body;

interface

function Sum(N: Integer): Integer;

implementation

function Sum(N: Integer): Integer;
var
  I: Integer;
begin
  Result := 0;
{$I body_end.inc}

end.

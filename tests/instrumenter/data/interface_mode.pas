unit interface_mode;

interface

{$mode objfpc}{$H+}

{$IFDEF NEVER_DEFINED}
const
  Extra = 1;
{$ENDIF}

function One: Integer;

implementation

function One: Integer;
begin
  Result := 1;
end;

end.

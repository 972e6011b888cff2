unit init_conditional;

interface

var
  Kind: Integer;

implementation

{$IFDEF WIDE}
initialization
  Kind := 2;
{$ELSE}
initialization
  Kind := 1;
{$ENDIF}
end.

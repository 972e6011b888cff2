{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit init_conditional;

interface

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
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

{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit include_body;

interface

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
function Sum(N: Integer): Integer;

implementation

function Sum(N: Integer): Integer;
var
  I: Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}
  Result := 0;
{$I body_end.inc}

end.
==== body_end.inc
{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
  for I := 1 to N do
    Result := Result + I;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit implementation_uses;

interface

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
function Describe(X: Integer): string;

implementation

uses
  SysUtils;

function Describe(X: Integer): string;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}
  Result := IntToStr(X);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

end.

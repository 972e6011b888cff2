{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit uses_conditional_end;

{$mode objfpc}

interface

uses
{$IFDEF PROFILE} Mevlor, {$ENDIF}
  Classes,
{$IFDEF USE_STRUTILS}
  StrUtils;
{$ELSE}
  SysUtils;
{$ENDIF}

function Name(X: Integer): string;

implementation

function Name(X: Integer): string;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}
  Result := IntToStr(X);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

end.

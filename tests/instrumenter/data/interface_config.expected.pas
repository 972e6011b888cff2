{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit interface_config;

interface

{$I config_defines.inc}

uses
  SysUtils{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}

function Show(X: Integer): string;

implementation

function Show(X: Integer): string;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}
  Result := IntToStr(X);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

end.
==== config_defines.inc
{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
{ Switches of the library, nothing to declare. }
{$DEFINE WITH_CHECKS}
{$R+}

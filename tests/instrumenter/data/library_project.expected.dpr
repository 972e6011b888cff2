{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
library library_project;

uses
  SysUtils{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}

function Add(A, B: Integer): Integer; cdecl;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}
  Result := A + B;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

exports
  Add;

begin
end.

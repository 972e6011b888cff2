{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit uses_multiline;

interface

uses
  SysUtils, { strings }
  Classes{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF} // lists

procedure Run;

implementation

procedure Run;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}
  WriteLn('run');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

end.

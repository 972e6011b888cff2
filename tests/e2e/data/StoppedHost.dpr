{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
program StoppedHost;

{ Writes a line, then calls the library beside it, which raises. }
uses SysUtils, dynlibs{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}
{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}

procedure Run;
var
  Fail: procedure; cdecl;
begin
{$IFDEF PROFILE}try; Mevlor.PomoEnter(1); try;{$ENDIF}
  WriteLn('program output');
  Fail := GetProcedureAddress(LoadLibrary(ExtractFilePath(ParamStr(0)) + 'StoppedLibrary'), 'Fail');
  Fail;
{$IFDEF PROFILE}except Mevlor.PomoExce; end; finally; Mevlor.PomoExit(1); end; {$ENDIF}
end;

begin
  Run;
  WriteLn('end reached');
end.

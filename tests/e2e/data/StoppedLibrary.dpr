{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
library StoppedLibrary;

{ A library with its own console files: it writes a line and raises. }
uses SysUtils{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}
{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}

procedure Fail; cdecl;
begin
{$IFDEF PROFILE}try; Mevlor.PomoEnter(2); try;{$ENDIF}
  WriteLn('library output');
  raise Exception.Create('Boom');
{$IFDEF PROFILE}except Mevlor.PomoExce; end; finally; Mevlor.PomoExit(2); end; {$ENDIF}
end;

exports
  Fail;

end.

{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
program RunError;

{ No SysUtils: a range error ends the program with run-time error 201. }
{$R+}
uses Strings{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}
{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}

var
  Table: array[1..3] of Integer;

procedure Touch(I: Integer);
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $00640000); {$ENDIF}
  Table[I] := StrLen('abc') + I;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end; {$ENDIF}
end;

begin
  Touch(1);
  WriteLn('touched');
  Touch(4);
  WriteLn('not stopped');
end.

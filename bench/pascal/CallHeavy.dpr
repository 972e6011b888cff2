{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
program CallHeavy;

{ A call-heavy program: recursive Fibonacci and a loop of small calls. Prints
  the milliseconds of its work, without start-up and shutdown. }

uses SysUtils{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}
{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}

var
  Acc: Int64;

function Fib(N: Integer): Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $00640000); {$ENDIF}
  if N < 2 then
    Result := N
  else
    Result := Fib(N - 1) + Fib(N - 2);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end; {$ENDIF}
end;

procedure Small(I: Integer);
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,3 or $00640000); {$ENDIF}
  Acc := Acc + I and 7;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end; {$ENDIF}
end;

procedure Loop(Count: Integer);
var
  I: Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,4 or $00640000); {$ENDIF}
  for I := 1 to Count do
    Small(I);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(4); end; {$ENDIF}
end;

var
  T: QWord;
  F: Integer;
begin
  T := GetTickCount64;
  F := Fib(32);
  Loop(10000000);
  T := GetTickCount64 - T;
  WriteLn('ms ', T, ' fib ', F, ' acc ', Acc);
end.

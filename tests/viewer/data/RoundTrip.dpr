{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
program RoundTrip;

uses SysUtils{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}
{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}

type
  TShapes = class
    Area: Int64;
    procedure AddSquare(N: Integer);
  end;

procedure TShapes.AddSquare(N: Integer);
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,2 or $00640000); {$ENDIF}
  Area := Area + Int64(N) * N;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end; {$ENDIF}
end;

function Fib(N: Integer): Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,3 or $00640000); {$ENDIF}
  if N < 2 then
    Result := N
  else
    Result := Fib(N - 1) + Fib(N - 2);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end; {$ENDIF}
end;

function Spin(Rounds: Integer): Int64;
var
  I: Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,4 or $00640000); {$ENDIF}
  Result := 0;
  for I := 1 to Rounds do
    Result := Result + (I mod 7);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(4); end; {$ENDIF}
end;

procedure Work(S: TShapes);
var
  I: Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,5 or $00640000); {$ENDIF}
  for I := 1 to 100 do
    S.AddSquare(I);
  WriteLn('spin ', Spin(200000));
  WriteLn('fib ', Fib(12));
{$IFDEF PROFILE}finally; Mevlor.ProfExit(5); end; {$ENDIF}
end;

procedure Unused;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,6 or $00640000); {$ENDIF}
  WriteLn('unused');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(6); end; {$ENDIF}
end;

var
  S: TShapes;
begin
  S := TShapes.Create;
  Work(S);
  WriteLn('area ', S.Area);
  S.Free;
end.

{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
program Calls;

uses SysUtils{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}
{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}

type
  TCounter = class
    Total: Integer;
    procedure Add(N: Integer);
  end;

procedure TCounter.Add(N: Integer);
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,2 or $00640000); {$ENDIF}
  Total := Total + N;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end; {$ENDIF}
end;

function Depth(N: Integer): Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,3 or $00640000); {$ENDIF}
  if N <= 1 then
    Result := 1
  else
    Result := 1 + Depth(N - 1);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end; {$ENDIF}
end;

procedure Leaf;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,4 or $00640000); {$ENDIF}
  Sleep(0);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(4); end; {$ENDIF}
end;

procedure Middle(C: TCounter);
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,5 or $00640000); {$ENDIF}
  Leaf;
  C.Add(2);
  Leaf;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(5); end; {$ENDIF}
end;

procedure Top(C: TCounter);
var
  I: Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,6 or $00640000); {$ENDIF}
  for I := 1 to 3 do
    Middle(C);
  WriteLn('depth ', Depth(5));
{$IFDEF PROFILE}finally; Mevlor.ProfExit(6); end; {$ENDIF}
end;

procedure Never;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,7 or $00640000); {$ENDIF}
  WriteLn('never');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(7); end; {$ENDIF}
end;

var
  C: TCounter;
begin
  C := TCounter.Create;
  Top(C);
  Leaf;
  WriteLn('total ', C.Total);
  C.Free;
end.

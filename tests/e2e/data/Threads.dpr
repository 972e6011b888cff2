{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
program Threads;

uses {$IFDEF UNIX} cthreads, {$ENDIF} Classes, SysUtils{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}
{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}

type
  TWorker = class(TThread)
  protected
    procedure Execute; override;
  public
    Sum: Integer;
  end;

procedure Step(var X: Integer);
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $00640000); {$ENDIF}
  Inc(X);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end; {$ENDIF}
end;

procedure TWorker.Execute;
var
  I: Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,3 or $00640000); {$ENDIF}
  for I := 1 to 5000 do
    Step(Sum);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end; {$ENDIF}
end;

var
  Workers: array[1..8] of TWorker;
  I, Total: Integer;
begin
  for I := 1 to 8 do
    Workers[I] := TWorker.Create(False);
  Total := 0;
  for I := 1 to 8 do
  begin
    Workers[I].WaitFor;
    Total := Total + Workers[I].Sum;
    Workers[I].Free;
  end;
  WriteLn('total ', Total);
end.

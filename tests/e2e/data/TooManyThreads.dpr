{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
program TooManyThreads;

uses {$IFDEF UNIX} cthreads, {$ENDIF} Classes, SysUtils{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}
{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}

const
  WorkerCount = 40;

type
  TWorker = class(TThread)
  protected
    procedure Execute; override;
  public
    Result: Integer;
  end;

var
  Entered: LongInt = 0;

{ Every worker stays inside until all are in: the main thread holds slot 0,
  31 workers fill the rest, 9 find every slot taken. }
function Hold(N: Integer): Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $00640000); {$ENDIF}
  InterLockedIncrement(Entered);
  while Entered < WorkerCount do
    Sleep(5);
  Result := N * 2;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end; {$ENDIF}
end;

procedure TWorker.Execute;
begin
  Result := Hold(3);
end;

var
  Workers: array[1..WorkerCount] of TWorker;
  I, Total: Integer;
begin
  for I := 1 to WorkerCount do
    Workers[I] := TWorker.Create(False);
  Total := 0;
  for I := 1 to WorkerCount do
  begin
    Workers[I].WaitFor;
    Inc(Total, Workers[I].Result);
    Workers[I].Free;
  end;
  WriteLn('total ', Total);
  ExitCode := 3;
end.

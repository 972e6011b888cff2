{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
program Accuracy;

{ Routines of known cost (about 1 us and about 100 ns of work) called from an
  instrumented caller, batch by batch; each batch is one run of the result
  files. The same work is timed uninstrumented before every batch and printed
  as "plain <run> <routine> <cycles per call>". }

uses SysUtils{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}
{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}

var
  Sink: Int64;

{$ASMMODE INTEL}
function Rdtsc: Int64; assembler; nostackframe;
asm
  rdtsc
  shl rdx, 32
  or rax, rdx
end;

{ The work stays in registers: a loop through memory runs at a speed that
  depends on the addresses around it, which is no measure of the profiler. }
procedure Spin(K: Integer);
var
  I: Integer;
  X: Int64;
begin
  X := Sink;
  for I := 1 to K do
    X := X * 7 + I;
  Sink := X;
end;

procedure WorkLong(K: Integer);
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,3 or $00640000); {$ENDIF}
  Spin(K);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end; {$ENDIF}
end;

procedure WorkShort(K: Integer);
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,4 or $00640000); {$ENDIF}
  Spin(K);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(4); end; {$ENDIF}
end;

procedure PlainWork(K: Integer);
begin
  Spin(K);
end;

const
  CallsPerBatch = 2000;
  Batches = 21;

procedure Caller(KLong, KShort: Integer);
var
  I: Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $00640000); {$ENDIF}
  for I := 1 to CallsPerBatch do
  begin
    WorkLong(KLong);
    WorkShort(KShort);
  end;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end; {$ENDIF}
end;

function PlainCycles(K: Integer): Double;
var
  I: Integer;
  T: Int64;
begin
  T := Rdtsc;
  for I := 1 to CallsPerBatch do
    PlainWork(K);
  Result := (Rdtsc - T) / CallsPerBatch;
end;

function CyclesPerMicrosecond: Double;
var
  T0, C0: Int64;
begin
  T0 := GetTickCount64;
  while GetTickCount64 = T0 do;
  T0 := GetTickCount64;
  C0 := Rdtsc;
  while GetTickCount64 - T0 < 200 do;
  Result := (Rdtsc - C0) / 200000.0;
end;

{ The spin count whose plain call takes the given cycles. }
function SpinFor(Cycles: Double): Integer;
var
  PerSpin: Double;
begin
  PerSpin := PlainCycles(10000) / 10000;
  Result := Round(Cycles / PerSpin);
  if Result < 1 then
    Result := 1;
end;

var
  B, KLong, KShort: Integer;
  PerUs: Double;
begin
  PerUs := CyclesPerMicrosecond;
  KLong := SpinFor(PerUs);
  KShort := SpinFor(PerUs / 10);
  for B := 1 to Batches do
  begin
    WriteLn('plain ', B, ' 3 ', PlainCycles(KLong):0:2);
    WriteLn('plain ', B, ' 4 ', PlainCycles(KShort):0:2);
    Caller(KLong, KShort);
{$IFDEF PROFILE}
    Mevlor.ProfAppendResults(False);
{$ENDIF}
  end;
end.

{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
program ProbeCost;

{ One probe pair against its floor: the same loop calling three empty C
  functions that read the time-stamp counter as often as the probes do.
  Prints the least cycles per call of each loop over several rounds. }

uses {$IFDEF UNIX} cthreads, {$ENDIF} Classes, SysUtils, dynlibs{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}
{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}

type
  TFloorStop = procedure; cdecl;
  TFloorEnter = procedure(SelfAddress: Pointer; NumberAndStamp: Cardinal); cdecl;
  TFloorExit = procedure(Number: Cardinal); cdecl;

  TIdle = class(TThread)
  protected
    procedure Execute; override;
  end;

var
  FloorStop: TFloorStop;
  FloorEnter: TFloorEnter;
  FloorExit: TFloorExit;
  Idle: TIdle;

procedure TIdle.Execute;
begin
  while not Terminated do
    Sleep(10);
end;

{$ASMMODE INTEL}
function Rdtsc: Int64; assembler; nostackframe;
asm
  rdtsc
  shl rdx, 32
  or rax, rdx
end;

procedure Probed;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $00640000); {$ENDIF}
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end; {$ENDIF}
end;

procedure Floored;
begin
  FloorStop; Try; FloorEnter(NIL,2 or $00640000);
  finally; FloorExit(2); end;
end;

const
  Calls = 200000;
  Rounds = 15;

function Least(Probe: Boolean): Double;
var
  R, I: Integer;
  T: Int64;
begin
  Result := 1e30;
  for R := 1 to Rounds do
  begin
    T := Rdtsc;
    if Probe then
      for I := 1 to Calls do
        Probed
    else
      for I := 1 to Calls do
        Floored;
    T := Rdtsc - T;
    if T / Calls < Result then
      Result := T / Calls;
  end;
end;

var
  Lib: TLibHandle;
  ProbeCycles, FloorCycles: Double;
begin
  Lib := LoadLibrary(ExtractFilePath(ParamStr(0)) + 'libkvprobefloor.so');
  if Lib = 0 then
  begin
    WriteLn(StdErr, 'libkvprobefloor.so missing');
    Halt(2);
  end;
  FloorStop := TFloorStop(GetProcedureAddress(Lib, 'FloorStop'));
  FloorEnter := TFloorEnter(GetProcedureAddress(Lib, 'FloorEnter'));
  FloorExit := TFloorExit(GetProcedureAddress(Lib, 'FloorExit'));
  if ParamStr(1) = 'threads' then
    Idle := TIdle.Create(False);
  { Alternate so that both loops see the same machine. }
  ProbeCycles := 1e30;
  FloorCycles := 1e30;
  ProbeCycles := Least(True);
  FloorCycles := Least(False);
  if Least(True) < ProbeCycles then ProbeCycles := Least(True);
  if Least(False) < FloorCycles then FloorCycles := Least(False);
  WriteLn('probe ', ProbeCycles:0:2, ' floor ', FloorCycles:0:2);
  if Idle <> nil then
  begin
    Idle.Terminate;
    Idle.WaitFor;
    Idle.Free;
  end;
end.

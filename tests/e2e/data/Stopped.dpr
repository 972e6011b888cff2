{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
program Stopped;

{ Writes to every console file and to C stdio, then takes the road named by
  its parameter: a normal end (also beyond the runtime's tables), or in post-mortem
  mode an exception (also from a run-time error), std::terminate or a fatal
  signal. }
uses {$IFDEF UNIX} cthreads, {$ENDIF} Classes, SysUtils, dynlibs{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}
{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}

{$LINKLIB c}
procedure CAbort; cdecl; external 'c' name 'abort';
function CPrintf(Format: PAnsiChar): Integer; cdecl; varargs; external 'c' name 'printf';

type
  TWorker = class(TThread)
  protected
    procedure Execute; override;
  end;

procedure Hold;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,3 or $00640000); {$ENDIF}
  Sleep(5000);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end; {$ENDIF}
end;

procedure TWorker.Execute;
begin
  WriteLn('worker');
  Hold;
end;

procedure Dive(N: Integer);
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $00640000); {$ENDIF}
  if N > 0 then
    Dive(N - 1);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end; {$ENDIF}
end;

procedure CallTerminate;
var
  CxxTerminate: procedure; cdecl;
begin
  CxxTerminate := GetProcedureAddress(LoadLibrary('libstdc++.so.6'), '_ZSt9terminatev');
  CxxTerminate;
end;

{$R+}
procedure Crash(const Road: string);
var
  Zero: Integer;
  Table: array[1..3] of Integer;
begin
{$IFDEF PROFILE}try; Mevlor.PomoEnter(1); try;{$ENDIF}
  Zero := 0;
  if Road = 'raise' then
    raise Exception.Create('Boom')
  else if Road = 'range' then
    Table[Zero] := 1
  else if Road = 'terminate' then
    CallTerminate
  else if Road = 'segv' then
    PInteger(nil)^ := 1
  else if Road = 'fpe' then
    WriteLn(1 div Zero)
  else if Road = 'abort' then
    CAbort;
{$IFDEF PROFILE}except Mevlor.PomoExce; end; finally; Mevlor.PomoExit(1); end; {$ENDIF}
end;

var
  Road: string;
  I: Integer;
begin
  Road := ParamStr(1);
  WriteLn('output ', Road);
  WriteLn(ErrOutput, 'erroutput ', Road);
  WriteLn(StdOut, 'stdout ', Road);
  WriteLn(StdErr, 'stderr ', Road);
  CPrintf('printf %s'#10, PAnsiChar(AnsiString(Road)));
  if Road = 'threads' then
  begin
    { The main thread holds slot 0; from the 33rd on threads run unmeasured. }
    for I := 1 to 40 do
      TWorker.Create(False);
    Sleep(6000);
  end
  else if Road = 'deep' then
    Dive(16000)
  else if Road = 'none' then
    Dive(3)
  else
    Crash(Road);
  WriteLn('end reached');
end.

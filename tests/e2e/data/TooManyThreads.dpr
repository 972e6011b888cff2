{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
program TooManyThreads;

uses {$IFDEF UNIX} cthreads, {$ENDIF} Classes, SysUtils{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}
{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}

type
  TWorker = class(TThread)
  protected
    procedure Execute; override;
  end;

procedure Hold;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $00640000); {$ENDIF}
  Sleep(5000);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end; {$ENDIF}
end;

procedure TWorker.Execute;
begin
  Hold;
end;

var
  I: Integer;
begin
  { The main thread holds slot 0; 31 workers fill the rest, the next one is
    the 33rd thread. }
  for I := 1 to 40 do
    TWorker.Create(False);
  Sleep(6000);
  WriteLn('not stopped');
end.

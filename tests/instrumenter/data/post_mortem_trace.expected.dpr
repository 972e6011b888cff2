{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
program post_mortem_trace;

{$APPTYPE CONSOLE}

uses
  SysUtils, Forms{$IFNDEF PROFILE};{$ELSE}{},Brevantu, Mevlor;{$ENDIF}
{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}

type
  TJob = class
    procedure Run;
  end;

procedure TJob.Run;
begin
{$IFDEF PROFILE}WriteLn('post_mortem_trace-TJob.Run - Start');try; Mevlor.PomoEnter(0); try;{$ENDIF}
  //PROFILE-BEGIN:Job's inner part
{$IFDEF PROFILE}WriteLn('post_mortem_trace-TJob.Job''s inner part - Start');try; Mevlor.PomoEnter(1); try;{$ENDIF}
  WriteLn('inner');
  //PROFILE-END
{$IFDEF PROFILE}except Mevlor.PomoExce; end; finally; Mevlor.PomoExit(1); WriteLn('post_mortem_trace-TJob.Job''s inner part - End');end; {$ENDIF}
{$IFDEF PROFILE}except Mevlor.PomoExce; end; finally; Mevlor.PomoExit(0); WriteLn('post_mortem_trace-TJob.Run - End');end; {$ENDIF}
end;

procedure Step(N: Integer);
begin
{$IFDEF PROFILE}WriteLn('post_mortem_trace-Step - Start');try; Mevlor.PomoEnter(2); try;{$ENDIF}
  WriteLn(N);
{$IFDEF PROFILE}except Mevlor.PomoExce; end; finally; Mevlor.PomoExit(2); WriteLn('post_mortem_trace-Step - End');end; {$ENDIF}
end;

begin
  Step(1);
{$IFDEF PROFILE} BEGIN Mevlor.ProfOnlineOperation; {$ENDIF}
  Application.Run;
{$IFDEF PROFILE} Mevlor.ProfCloseOnlineOperation; END; {$ENDIF}
end.

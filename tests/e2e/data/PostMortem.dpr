{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
program PostMortem;

uses SysUtils{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}
{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}

procedure Inner(N: Integer);
begin
{$IFDEF PROFILE}try; Mevlor.PomoEnter(1); try;{$ENDIF}
  if N > 1 then
    Inner(N - 1)
  else
    raise Exception.Create('Boom');
{$IFDEF PROFILE}except Mevlor.PomoExce; end; finally; Mevlor.PomoExit(1); end; {$ENDIF}
end;

procedure Outer;
begin
{$IFDEF PROFILE}try; Mevlor.PomoEnter(0); try;{$ENDIF}
  Inner(3);
{$IFDEF PROFILE}except Mevlor.PomoExce; end; finally; Mevlor.PomoExit(0); end; {$ENDIF}
end;

begin
  Outer;
  WriteLn('not stopped');
end.

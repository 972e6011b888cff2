{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
program Caught;

uses SysUtils{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}
{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}

function Convert(const S: string): Integer;
begin
{$IFDEF PROFILE}try; Mevlor.PomoEnter(1); try;{$ENDIF}
  Result := StrToInt(S);
{$IFDEF PROFILE}except Mevlor.PomoExce; end; finally; Mevlor.PomoExit(1); end; {$ENDIF}
end;

procedure Work;
begin
{$IFDEF PROFILE}try; Mevlor.PomoEnter(2); try;{$ENDIF}
  try
    WriteLn(Convert('x'));
  except
    on E: EConvertError do
      WriteLn('caught');
  end;
  WriteLn(Convert('12'));
{$IFDEF PROFILE}except Mevlor.PomoExce; end; finally; Mevlor.PomoExit(2); end; {$ENDIF}
end;

{ With an argument the last conversion fails and nothing catches it. }
procedure Finish;
begin
{$IFDEF PROFILE}try; Mevlor.PomoEnter(3); try;{$ENDIF}
  WriteLn(Convert(ParamStr(1) + '5'));
{$IFDEF PROFILE}except Mevlor.PomoExce; end; finally; Mevlor.PomoExit(3); end; {$ENDIF}
end;

begin
  Work;
  Finish;
  WriteLn('end');
end.

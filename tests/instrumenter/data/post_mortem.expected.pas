{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit post_mortem;

interface

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
type
  TParser = class
    procedure Parse(const Text: string);
  end;

function Ident(X: Integer): Integer;

implementation

uses
  Forms;

procedure TParser.Parse(const Text: string);

  procedure Fail;
  begin
{$IFDEF PROFILE}try; Mevlor.PomoEnter(0); try;{$ENDIF}
    raise Exception.Create('bad ' + Text);
{$IFDEF PROFILE}except Mevlor.PomoExce; end; finally; Mevlor.PomoExit(0); end; {$ENDIF}
  end;

begin
{$IFDEF PROFILE}try; Mevlor.PomoEnter(1); try;{$ENDIF}
  Application.ProcessMessages;
  if Text = '' then Fail;
{$IFDEF PROFILE}except Mevlor.PomoExce; end; finally; Mevlor.PomoExit(1); end; {$ENDIF}
end;

function Ident(X: Integer): Integer;
asm
  mov eax, X
end;

procedure Idle;
begin
{$IFDEF PROFILE}try; Mevlor.PomoEnter(3); try;{$ENDIF}
  Application.Run;
{$IFDEF PROFILE}except Mevlor.PomoExce; end; finally; Mevlor.PomoExit(3); end; {$ENDIF}
end;

initialization
{$IFDEF PROFILE}try; Mevlor.PomoEnter(4); try;{$ENDIF}
  Idle;
{$IFDEF PROFILE}except Mevlor.PomoExce; end; finally; Mevlor.PomoExit(4); end; {$ENDIF}
end.

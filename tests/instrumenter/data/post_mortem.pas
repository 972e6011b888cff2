unit post_mortem;

interface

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
    raise Exception.Create('bad ' + Text);
  end;

begin
  Application.ProcessMessages;
  if Text = '' then Fail;
end;

function Ident(X: Integer): Integer;
asm
  mov eax, X
end;

procedure Idle;
begin
  Application.Run;
end;

initialization
  Idle;
end.

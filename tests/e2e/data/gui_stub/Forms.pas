unit Forms;

{ Stand-in for the class library's Forms unit: just what the interface unit's
  wrappers and the GUI test program use. Posted procedures play the part of
  the window messages that the loop dispatches. }

{$MODE DELPHI}

interface

type
  TPostedCall = procedure;

  TApplication = class
  private
    FQueue: array of TPostedCall;
    function DispatchOne: Boolean;
  public
    procedure Post(Call: TPostedCall);
    procedure ProcessMessages;
    procedure HandleMessage;
    function MessageBox(Text, Caption: PChar; Flags: LongInt = 0): Integer;
    procedure Run;
  end;

var
  Application: TApplication;

implementation

procedure TApplication.Post(Call: TPostedCall);
begin
  SetLength(FQueue, Length(FQueue) + 1);
  FQueue[High(FQueue)] := Call;
end;

function TApplication.DispatchOne: Boolean;
var
  Call: TPostedCall;
begin
  Result := Length(FQueue) > 0;
  if not Result then
    Exit;
  Call := FQueue[0];
  FQueue := Copy(FQueue, 1, High(FQueue));
  Call;
end;

procedure TApplication.ProcessMessages;
begin
  while DispatchOne do
    ;
end;

procedure TApplication.HandleMessage;
begin
  DispatchOne;
end;

function TApplication.MessageBox(Text, Caption: PChar; Flags: LongInt): Integer;
begin
  WriteLn('MessageBox ', Text, ' ', Caption, ' ', Flags);
  Result := Flags + 1;
end;

procedure TApplication.Run;
begin
  ProcessMessages;
end;

initialization
  Application := TApplication.Create;

finalization
  Application.Free;

end.

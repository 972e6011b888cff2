unit Mevlor;
{ A stand-in for the interface unit in the compile tests of call
  substitutions: each profiled call says that it ran. }

interface

procedure ProfStop;
procedure ProfEnter(SelfAddress: Pointer; NumberAndStamp: Cardinal);
procedure ProfExit(Number: Cardinal);
procedure ProfOnlineOperation;
procedure ProfCloseOnlineOperation;
procedure ProcessMessages;
procedure HandleMessage;
function MessageDlg(const Msg: string; DlgType, Buttons, HelpCtx: Longint): Integer;

implementation

procedure ProfStop;
begin
end;

procedure ProfEnter(SelfAddress: Pointer; NumberAndStamp: Cardinal);
begin
end;

procedure ProfExit(Number: Cardinal);
begin
end;

procedure ProfOnlineOperation;
begin
  WriteLn('profiled online operation');
end;

procedure ProfCloseOnlineOperation;
begin
  WriteLn('profiled online operation closed');
end;

procedure ProcessMessages;
begin
  WriteLn('profiled ProcessMessages');
end;

procedure HandleMessage;
begin
  WriteLn('profiled HandleMessage');
end;

function MessageDlg(const Msg: string; DlgType, Buttons, HelpCtx: Longint): Integer;
begin
  WriteLn('profiled MessageDlg ', Msg);
  Result := 1;
end;

end.

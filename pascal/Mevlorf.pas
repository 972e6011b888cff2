unit Mevlorf;

{ Interface unit of the Korvantis profiler (FMX programs; Mevlor for VCL, Mevlorc for CLX;
  this one for FMX). Instrumented sources call it only where PROFILE is
  defined. This first form accepts every call exactly as the inserted probes
  and call substitutions write it; the probes do nothing yet, and the
  substituted message-loop and dialog calls go on to the originals, so a
  PROFILE build behaves as the uninstrumented program does. }

{$IFDEF FPC}
  {$MODE DELPHI}
  {$IFDEF LCL} {$DEFINE MEVLOR_GUI} {$ENDIF}
{$ELSE}
  {$DEFINE MEVLOR_GUI}
{$ENDIF}

interface

{$IFDEF MEVLOR_GUI}
uses
{$IFDEF FPC}
  Forms, Dialogs;
{$ELSE}
  FMX.Forms, FMX.Dialogs, System.UITypes;
{$ENDIF}
{$ENDIF}

{ Probes: ProfStop; Try; ProfEnter(@self or NIL, number or stamp) at entry,
  finally; ProfExit(number); end; at exit. }
procedure ProfStop;
procedure ProfEnter(Instance: Pointer; NumberAndStamp: Cardinal);
procedure ProfExit(Number: Cardinal);

{ Post-mortem probes. }
procedure PomoEnter(Number: Cardinal);
procedure PomoExit(Number: Cardinal);
procedure PomoExce;

{ Around the program's Application.Run. }
procedure ProfOnlineOperation;
procedure ProfCloseOnlineOperation;

{$IFDEF MEVLOR_GUI}
{ Stand-ins for the message-loop and dialog calls: while they wait, the
  clocks will stop. Same parameters as the calls they replace. }
procedure ProcessMessages;
procedure HandleMessage;
function AMessageBox(const Text, Caption: PChar; Flags: Longint = 0): Integer;
function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint): Integer; overload;
function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint; DefaultButton: TMsgDlgBtn): Integer; overload;
function MessageDlgPos(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint; X, Y: Integer): Integer; overload;
function MessageDlgPosHelp(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint; X, Y: Integer; const HelpFileName: string): Integer; overload;
{$ENDIF}

implementation

procedure ProfStop;
begin
end;

procedure ProfEnter(Instance: Pointer; NumberAndStamp: Cardinal);
begin
end;

procedure ProfExit(Number: Cardinal);
begin
end;

procedure PomoEnter(Number: Cardinal);
begin
end;

procedure PomoExit(Number: Cardinal);
begin
end;

procedure PomoExce;
begin
end;

procedure ProfOnlineOperation;
begin
end;

procedure ProfCloseOnlineOperation;
begin
end;

{$IFDEF MEVLOR_GUI}
procedure ProcessMessages;
begin
  Application.ProcessMessages;
end;

procedure HandleMessage;
begin
  Application.HandleMessage;
end;

function AMessageBox(const Text, Caption: PChar; Flags: Longint): Integer;
begin
  Result := Application.MessageBox(Text, Caption, Flags);
end;

function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint): Integer;
begin
  Result := {$IFDEF FPC}Dialogs{$ELSE}FMX.Dialogs{$ENDIF}.MessageDlg(Msg, DlgType, Buttons, HelpCtx);
end;

function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint; DefaultButton: TMsgDlgBtn): Integer;
begin
  Result := {$IFDEF FPC}Dialogs{$ELSE}FMX.Dialogs{$ENDIF}.MessageDlg(Msg, DlgType, Buttons, HelpCtx, DefaultButton);
end;

function MessageDlgPos(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint; X, Y: Integer): Integer;
begin
  Result := {$IFDEF FPC}Dialogs{$ELSE}FMX.Dialogs{$ENDIF}.MessageDlgPos(Msg, DlgType, Buttons, HelpCtx, X, Y);
end;

function MessageDlgPosHelp(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint; X, Y: Integer; const HelpFileName: string): Integer;
begin
  Result := {$IFDEF FPC}Dialogs{$ELSE}FMX.Dialogs{$ENDIF}.MessageDlgPosHelp(Msg, DlgType, Buttons, HelpCtx, X, Y, HelpFileName);
end;
{$ENDIF}

end.

unit Dialogs;

{ Stand-in for the class library's Dialogs unit: each dialog prints what it
  was given and answers at once; the message 'fail' makes it raise. }

{$MODE DELPHI}

interface

uses
  SysUtils;

type
  TMsgDlgType = (mtWarning, mtError, mtInformation, mtConfirmation, mtCustom);
  TMsgDlgBtn = (mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll,
    mbYesToAll, mbHelp, mbClose);
  TMsgDlgButtons = set of TMsgDlgBtn;

function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: LongInt): Integer; overload;
function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: LongInt; DefaultButton: TMsgDlgBtn): Integer; overload;
function MessageDlg(const Caption, Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: LongInt): Integer; overload;
function MessageDlg(const Caption, Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  const HelpKeyword: string): Integer; overload;
function MessageDlgPos(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: LongInt; X, Y: Integer): Integer;
function MessageDlgPosHelp(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: LongInt; X, Y: Integer; const HelpFileName: string): Integer;

implementation

function Show(const Text: string): Integer;
begin
  WriteLn(Text);
  if Pos(' fail ', Text + ' ') > 0 then
    raise Exception.Create('dialog failed');
  Result := Length(Text);
end;

function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: LongInt): Integer;
begin
  Result := Show(Format('MessageDlg %s %d %d', [Msg, Ord(DlgType), HelpCtx]));
end;

function MessageDlg(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: LongInt; DefaultButton: TMsgDlgBtn): Integer;
begin
  Result := Show(Format('MessageDlg %s %d %d default %d', [Msg, Ord(DlgType), HelpCtx,
    Ord(DefaultButton)]));
end;

function MessageDlg(const Caption, Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: LongInt): Integer;
begin
  Result := Show(Format('MessageDlg [%s] %s %d %d', [Caption, Msg, Ord(DlgType), HelpCtx]));
end;

function MessageDlg(const Caption, Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  const HelpKeyword: string): Integer;
begin
  Result := Show(Format('MessageDlg [%s] %s %d keyword %s', [Caption, Msg, Ord(DlgType),
    HelpKeyword]));
end;

function MessageDlgPos(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: LongInt; X, Y: Integer): Integer;
begin
  Result := Show(Format('MessageDlgPos %s %d %d at %d,%d', [Msg, Ord(DlgType), HelpCtx, X, Y]));
end;

function MessageDlgPosHelp(const Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: LongInt; X, Y: Integer; const HelpFileName: string): Integer;
begin
  Result := Show(Format('MessageDlgPosHelp %s %d %d at %d,%d help %s', [Msg, Ord(DlgType),
    HelpCtx, X, Y, HelpFileName]));
end;

end.

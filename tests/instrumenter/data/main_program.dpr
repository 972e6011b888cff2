program main_program;

{$APPTYPE CONSOLE}

uses
  SysUtils,
  Forms, Dialogs,
  Helper in 'sub\helper.pas';

procedure Over(X: Integer); overload;
begin
  WriteLn(X);
end;

procedure Wait;
begin
  Application.ProcessMessages; // wait
  MyApplication.ProcessMessages;
end;

function Ask: Boolean;
begin
  Result := MessageDlgPos('Go on?', mtConfirmation, [mbYes, mbNo], 0, 10, 10) = mrYes;
  if MessageDlg('Sure?',
    mtConfirmation, [mbYes, mbNo], 0) = mrNo then
    Result := False;
end;

procedure Tell;
begin
  MessageDlg('Done', mtInformation, [mbOK], 0); end;

begin
  Application.Initialize;
  Application.Run;
end.

program Gui;

{ A GUI program before instrumentation: every call form that the instrumenter
  replaces by the interface unit's wrappers, and Application.Run. The test
  instruments it, then builds it against the stand-in class library. }

uses
  SysUtils, Forms, Dialogs;

var
  Handled: Integer = 0;

procedure OnEvent;
begin
  Inc(Handled);
end;

procedure Failing;
begin
  raise Exception.Create('handler failed');
end;

procedure AfterFailure;
begin
  Inc(Handled);
end;

procedure PumpMessages;
begin
  Application.Post(OnEvent);
  Application.Post(OnEvent);
  Application.ProcessMessages;
  Application.Post(OnEvent);
  Application.HandleMessage;
end;

procedure AskUser;
var
  Answers: Integer;
begin
  Answers := Application.MessageBox('Save?', 'Gui', 4);
  Answers := Answers + Application.MessageBox('Saved', 'Gui'); // default flags
  Answers := Answers + MessageDlg('Plain', mtInformation, [mbOK], 0);
  Answers := Answers + MessageDlg('Default', mtConfirmation, [mbYes, mbNo], 7, mbNo);
  Answers := Answers + MessageDlg('Title', 'Captioned', mtWarning, [mbOK], 0);
  Answers := Answers + MessageDlg('Title', 'Keyed', mtWarning, [mbOK], 'topic');
  Answers := Answers + MessageDlgPos('Placed', mtWarning, [mbOK], 0, 10, 20);
  Answers := Answers + MessageDlgPosHelp('Helped', mtError, [mbOK], 3, 10, 20, 'gui.chm');
  WriteLn('answers ', Answers);
end;

procedure DialogFails;
begin
  try
    MessageDlgPos('fail', mtError, [mbOK], 0, 1, 2);
  except
    on E: Exception do
      WriteLn('caught ', E.Message);
  end;
  AfterFailure;
end;

procedure HandlerFails;
begin
  Application.Post(Failing);
  try
    Application.ProcessMessages;
  except
    on E: Exception do
      WriteLn('caught ', E.Message);
  end;
  AfterFailure;
end;

begin
  PumpMessages;
  AskUser;
  DialogFails;
  HandlerFails;
  Application.Post(OnEvent);
  Application.Run;
  WriteLn('handled ', Handled);
end.

unit older_instrumented;

interface

uses SysUtils;

type
  TWorker = class
    procedure Step;
  end;

function Inc1(A: Integer): Integer;

implementation

function Inc1(A: Integer): Integer;
begin
      Result := A + 1;
end;

procedure TWorker.Step;
label 1;
begin
  Application.ProcessMessages; // wait
  goto 1;
1: 
   end;

procedure Shown;
begin
  if MessageDlg('x', mtInformation, [mbOK], 0) = mrOk then Exit;
end;

initialization
  Inc1(1);
finalization
  Inc1(2);
end.

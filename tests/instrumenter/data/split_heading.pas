unit split_heading;

interface

type
  TForm1 = class
    procedure Button1Click(Sender: TObject);
    procedure WndProc;
  end;

implementation

procedure TForm1. Button1Click(Sender: TObject);
begin
  WriteLn('click');
end;

procedure TForm1.WndProc;
begin
  WriteLn('message');
end;

end.

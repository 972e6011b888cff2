unit local_procedures;

interface

type
  TForm1 = class
    procedure Button1Click(Sender: TObject);
  end;

procedure Outer;

implementation

procedure TForm1.Button1Click(Sender: TObject);

  procedure Inner;
  begin
    WriteLn('inner');
  end;

begin
  Inner;
end;

procedure Outer;
var
  N: Integer;

  function Level1(X: Integer): Integer;

    function Level2(Y: Integer): Integer;
    begin
      Result := Y + 1;
    end;

  begin
    Result := Level2(X) * 2;
  end;

begin
  N := Level1(1);
  //PROFILE-BEGIN:Loop part
  while N > 0 do
    Dec(N);
  //PROFILE-END
end;

end.

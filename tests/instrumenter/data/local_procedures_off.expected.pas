{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit local_procedures_off;

interface

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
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
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,2 or $A8BE0000); {$ENDIF}
  Inner;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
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
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,3 or $A8BE0000); {$ENDIF}
  N := Level1(1);
  //PROFILE-BEGIN:Loop part
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,4 or $A8BE0000); {$ENDIF}
  while N > 0 do
    Dec(N);
  //PROFILE-END
{$IFDEF PROFILE}finally; Mevlor.ProfExit(4); end;{$ENDIF}
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end;{$ENDIF}
end;

end.

{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit local_procedures;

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
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,2 or $A8BE0000); {$ENDIF}
    WriteLn('inner');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
  end;

begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,3 or $A8BE0000); {$ENDIF}
  Inner;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end;{$ENDIF}
end;

procedure Outer;
var
  N: Integer;

  function Level1(X: Integer): Integer;

    function Level2(Y: Integer): Integer;
    begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,4 or $A8BE0000); {$ENDIF}
      Result := Y + 1;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(4); end;{$ENDIF}
    end;

  begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,5 or $A8BE0000); {$ENDIF}
    Result := Level2(X) * 2;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(5); end;{$ENDIF}
  end;

begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,6 or $A8BE0000); {$ENDIF}
  N := Level1(1);
  //PROFILE-BEGIN:Loop part
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,7 or $A8BE0000); {$ENDIF}
  while N > 0 do
    Dec(N);
  //PROFILE-END
{$IFDEF PROFILE}finally; Mevlor.ProfExit(7); end;{$ENDIF}
{$IFDEF PROFILE}finally; Mevlor.ProfExit(6); end;{$ENDIF}
end;

end.

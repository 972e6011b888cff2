{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit split_heading;

interface

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
type
  TForm1 = class
    procedure Button1Click(Sender: TObject);
    procedure WndProc;
  end;

implementation

procedure TForm1. Button1Click(Sender: TObject);
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,2 or $A8BE0000); {$ENDIF}
  WriteLn('click');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

procedure TForm1.WndProc;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,3 or $A8BE0000); {$ENDIF}
  WriteLn('message');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end;{$ENDIF}
end;

end.

{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit user_directives;

interface

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
type
  TWorker = class
    procedure Remembered;
    procedure Marked;
    procedure Skipped;
    procedure WithBlock;
  end;

implementation

procedure TWorker.Remembered;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,2 or $A8BE0000); {$ENDIF}
  WriteLn('remembered');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

//PROFILE-ACTIVATE
procedure TWorker.Marked;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,3 or $A8BE0000); {$ENDIF}
  WriteLn('marked');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end;{$ENDIF}
end;

//PROFILE-NO
procedure TWorker.Skipped;
begin
  WriteLn('skipped');
end;
//PROFILE-YES

procedure TWorker.WithBlock;
var
  I: Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,4 or $A8BE0000); {$ENDIF}
  I := 0;
  //PROFILE-BEGIN:Counting
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,5 or $A8BE0000); {$ENDIF}
  while I < 10 do
    Inc(I);
  //PROFILE-END
{$IFDEF PROFILE}finally; Mevlor.ProfExit(5); end;{$ENDIF}
  WriteLn(I);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(4); end;{$ENDIF}
end;

end.

{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit heading_names;

interface

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
type
  TBase = class
  type
    TInner = class
      procedure Go;
    end;
  end;
  TShape = class
    procedure Draw;
  end;

procedure P3;

implementation

procedure
P3;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}
  WriteLn('P3');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

procedure TBase.TInner.Go;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,3 or $A8BE0000); {$ENDIF}
  WriteLn('Go');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end;{$ENDIF}
end;

procedure TShape. Draw;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,4 or $A8BE0000); {$ENDIF}
  WriteLn('Draw');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(4); end;{$ENDIF}
end;

end.

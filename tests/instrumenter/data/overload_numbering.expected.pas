{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit overload_numbering;

interface

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
type
  TShape = class
    procedure Draw; overload;
    procedure Draw(Scale: Integer); overload;
  end;
  TText = class
    procedure Draw;
  end;

procedure Draw; overload;
procedure Draw(X: Integer); overload;
procedure Draw(const S: string); overload;

implementation

procedure TShape.Draw;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,2 or $A8BE0000); {$ENDIF}
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

procedure TShape.Draw(Scale: Integer);
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,3 or $A8BE0000); {$ENDIF}
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end;{$ENDIF}
end;

procedure TText.Draw;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,4 or $A8BE0000); {$ENDIF}
{$IFDEF PROFILE}finally; Mevlor.ProfExit(4); end;{$ENDIF}
end;

procedure Draw;
  procedure Inner;
  begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,5 or $A8BE0000); {$ENDIF}
{$IFDEF PROFILE}finally; Mevlor.ProfExit(5); end;{$ENDIF}
  end;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,6 or $A8BE0000); {$ENDIF}
  Inner;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(6); end;{$ENDIF}
end;

procedure DRAW(X: Integer);
  procedure Inner;
  begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,7 or $A8BE0000); {$ENDIF}
{$IFDEF PROFILE}finally; Mevlor.ProfExit(7); end;{$ENDIF}
  end;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,8 or $A8BE0000); {$ENDIF}
  Inner;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(8); end;{$ENDIF}
end;

procedure draw(const S: string);
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,9 or $A8BE0000); {$ENDIF}
{$IFDEF PROFILE}finally; Mevlor.ProfExit(9); end;{$ENDIF}
end;

end.

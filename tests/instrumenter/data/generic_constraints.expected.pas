{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit generic_constraints;

{ Heading shapes of other compilers and modes: constraints in the type
  parameter list, the objfpc "generic" keyword, a class method of a generic
  nested type. Recognised, not compiled. }

interface

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
implementation

function Max<T: record; U: class, constructor>(const A: T; const B: U): T;
begin
{$IFDEF PROFILE}Mevlor_ProfStop; Try; Mevlor_ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}
  Result := A;
{$IFDEF PROFILE}finally; Mevlor_ProfExit(2); end;{$ENDIF}
end;

generic function Twice<T>(const X: T): T;
begin
{$IFDEF PROFILE}Mevlor_ProfStop; Try; Mevlor_ProfEnter(NIL,3 or $A8BE0000); {$ENDIF}
  Result := X + X;
{$IFDEF PROFILE}finally; Mevlor_ProfExit(3); end;{$ENDIF}
end;

class procedure TOuter<T>.TInner<U>.Reset;
begin
{$IFDEF PROFILE}Mevlor_ProfStop; Try; Mevlor_ProfEnter(NIL,4 or $A8BE0000); {$ENDIF}
{$IFDEF PROFILE}finally; Mevlor_ProfExit(4); end;{$ENDIF}
end;

procedure TList<TPair<TKey, TValue>>.Clear;
begin
{$IFDEF PROFILE}Mevlor_ProfStop; Try; Mevlor_ProfEnter(@self,5 or $A8BE0000); {$ENDIF}
{$IFDEF PROFILE}finally; Mevlor_ProfExit(5); end;{$ENDIF}
end;

end.

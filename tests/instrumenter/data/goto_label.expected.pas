{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit goto_label;

interface

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
function FirstNegative(const A: array of Integer): Integer;
function Skip(X: Integer): Integer;

implementation

function FirstNegative(const A: array of Integer): Integer;
label
  Done;
var
  I: Integer;
begin{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF} Result := -1;
  for I := 0 to High(A) do
    if A[I] < 0 then
    begin
      Result := I;
      goto Done;
    end;
Done:
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

function Skip(X: Integer): Integer;
label
  1;
begin{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,3 or $A8BE0000); {$ENDIF} if X > 0 then goto 1;
  X := -X;
  1: Result := X; {$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end;{$ENDIF}end;

end.

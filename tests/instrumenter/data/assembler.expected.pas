{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit assembler;

interface

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
function Ident(X: Integer): Integer;
procedure Plain;
procedure Tail;
procedure TailAfterSemicolon;

implementation

function Ident(X: Integer): Integer;
asm
{$IFDEF PROFILE}pushad; call ProfStop; mov edx,2 or $A8BE0000; xor eax,eax; call Mevlor.ProfEnter; popad;{$ENDIF}
  mov eax, X
{$IFDEF PROFILE}pushad; mov eax,2; call Mevlor.ProfExit; popad; {$ENDIF}
end;

procedure Plain;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,3 or $A8BE0000); {$ENDIF}
  WriteLn('plain');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end;{$ENDIF}
end;

procedure Tail;
asm{$IFDEF PROFILE}pushad; call ProfStop; mov edx,4 or $A8BE0000; xor eax,eax; call Mevlor.ProfEnter; popad;{$ENDIF} nop
  nop {$IFDEF PROFILE}; pushad; mov eax,4; call Mevlor.ProfExit; popad; {$ENDIF}end;

procedure TailAfterSemicolon;
asm
{$IFDEF PROFILE}pushad; call ProfStop; mov edx,5 or $A8BE0000; xor eax,eax; call Mevlor.ProfEnter; popad;{$ENDIF}
  nop; {$IFDEF PROFILE}pushad; mov eax,5; call Mevlor.ProfExit; popad; {$ENDIF}end;

end.

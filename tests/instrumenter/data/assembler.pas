unit assembler;

interface

function Ident(X: Integer): Integer;
procedure Plain;
procedure Tail;
procedure TailAfterSemicolon;

implementation

function Ident(X: Integer): Integer;
asm
  mov eax, X
end;

procedure Plain;
begin
  WriteLn('plain');
end;

procedure Tail;
asm nop
  nop end;

procedure TailAfterSemicolon;
asm
  nop; end;

end.

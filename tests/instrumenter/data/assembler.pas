unit assembler;

interface

function Ident(X: Integer): Integer;
procedure Plain;

implementation

function Ident(X: Integer): Integer;
asm
  mov eax, X
end;

procedure Plain;
begin
  WriteLn('plain');
end;

end.

program program_no_uses;
procedure Hello;
begin
  WriteLn('hello');
end;

begin
  Hello;
end.

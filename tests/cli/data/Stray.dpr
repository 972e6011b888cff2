program Stray;

procedure Run;
begin
end;

begin
  Run;
end.

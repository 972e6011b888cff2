program Lost;

procedure Run;
begin
end;

begin
  Run;
end.

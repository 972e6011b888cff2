program Proj;
begin
end.

//PROFILE-NO
unit Skipped;
interface
implementation
procedure A;
begin
end;
end.

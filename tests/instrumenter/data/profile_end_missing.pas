unit profile_end_missing;

interface

procedure Work;

implementation

procedure Work;
var
  I: Integer;
begin
  I := 0;
  //PROFILE-BEGIN:Loop
  while I < 10 do
    Inc(I);
end;

end.

unit user_directives;

interface

type
  TWorker = class
    procedure Remembered;
    procedure Marked;
    procedure Skipped;
    procedure WithBlock;
  end;

implementation

procedure TWorker.Remembered;
begin
  WriteLn('remembered');
end;

//PROFILE-ACTIVATE
procedure TWorker.Marked;
begin
  WriteLn('marked');
end;

//PROFILE-NO
procedure TWorker.Skipped;
begin
  WriteLn('skipped');
end;
//PROFILE-YES

procedure TWorker.WithBlock;
var
  I: Integer;
begin
  I := 0;
  //PROFILE-BEGIN:Counting
  while I < 10 do
    Inc(I);
  //PROFILE-END
  WriteLn(I);
end;

end.

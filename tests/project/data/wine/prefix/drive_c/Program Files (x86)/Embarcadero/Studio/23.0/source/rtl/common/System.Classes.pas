unit System.Classes;

interface

procedure System.ClassesRun;

implementation

procedure System.ClassesRun;
begin
end;

end.

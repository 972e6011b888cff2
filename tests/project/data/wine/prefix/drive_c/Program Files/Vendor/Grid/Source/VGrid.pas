unit VGrid;

interface

procedure VGridRun;

implementation

procedure VGridRun;
begin
end;

end.

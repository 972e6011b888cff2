unit Controls;

interface

procedure ControlsRun;

implementation

procedure ControlsRun;
begin
end;

end.

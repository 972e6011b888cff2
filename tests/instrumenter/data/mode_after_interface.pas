unit mode_after_interface;

interface

{$mode fpc}

function One: Integer;

implementation

function One: Integer;
begin
  One := 1;
end;

end.

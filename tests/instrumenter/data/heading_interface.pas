unit heading_interface; interface

function Seven: Integer;

implementation

function Seven: Integer;
begin
  Seven := 7;
end;

end.

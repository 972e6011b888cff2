unit post_mortem_sections;

interface

procedure Touch;

implementation

procedure Touch;
begin
  WriteLn('touch');
end;

initialization
  Touch;
finalization
  WriteLn('bye');
end.

unit post_mortem_trace_ignored;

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

unit init_begin;

interface

var
  Ready: Boolean;

implementation

initialization
  begin
    Ready := True;
  end;
end.

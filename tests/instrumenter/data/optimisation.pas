unit optimisation;

interface

uses
  SysUtils;

procedure Fast;
procedure Slow;

implementation

procedure Fast;
begin
  WriteLn('fast');
end;

{$O+}
procedure Slow;
begin
  WriteLn('slow');
end;

end.

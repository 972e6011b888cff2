library library_project;

uses
  SysUtils;

function Add(A, B: Integer): Integer; cdecl;
begin
  Result := A + B;
end;

exports
  Add;

begin
end.

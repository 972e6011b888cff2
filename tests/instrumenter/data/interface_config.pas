unit interface_config;

interface

{$I config_defines.inc}

uses
  SysUtils;

function Show(X: Integer): string;

implementation

function Show(X: Integer): string;
begin
  Result := IntToStr(X);
end;

end.

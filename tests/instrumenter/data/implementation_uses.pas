unit implementation_uses;

interface

function Describe(X: Integer): string;

implementation

uses
  SysUtils;

function Describe(X: Integer): string;
begin
  Result := IntToStr(X);
end;

end.

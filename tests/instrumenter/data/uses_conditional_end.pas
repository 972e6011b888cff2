unit uses_conditional_end;

{$mode objfpc}

interface

uses
  Classes,
{$IFDEF USE_STRUTILS}
  StrUtils;
{$ELSE}
  SysUtils;
{$ENDIF}

function Name(X: Integer): string;

implementation

function Name(X: Integer): string;
begin
  Result := IntToStr(X);
end;

end.

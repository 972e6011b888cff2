unit generic_unit;

{$MODE DELPHI}

interface

type
  TBox<T> = class
  private
    FValue: T;
  public
    constructor Create(const AValue: T);
    function Get: T;
  end;

implementation

uses
  SysUtils;

constructor TBox<T>.Create(const AValue: T);
begin
  FValue := AValue;
end;

function TBox<T>.Get: T;
begin
  Result := FValue;
end;

end.

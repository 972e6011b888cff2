{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit generic_unit;

{$MODE DELPHI}

interface

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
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
{$IFDEF PROFILE}Mevlor_ProfStop; Try; Mevlor_ProfEnter(@self,2 or $A8BE0000); {$ENDIF}
  FValue := AValue;
{$IFDEF PROFILE}finally; Mevlor_ProfExit(2); end;{$ENDIF}
end;

function TBox<T>.Get: T;
begin
{$IFDEF PROFILE}Mevlor_ProfStop; Try; Mevlor_ProfEnter(@self,3 or $A8BE0000); {$ENDIF}
  Result := FValue;
{$IFDEF PROFILE}finally; Mevlor_ProfExit(3); end;{$ENDIF}
end;

end.

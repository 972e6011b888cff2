{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit mode_conditional;

interface

{$IFDEF FPC} {$MODE DELPHI} {$ENDIF}

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
function Ten: Integer;

implementation

function Ten: Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF}
  Try
    Result := 10;
  finally
  end;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

end.

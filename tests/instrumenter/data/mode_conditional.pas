unit mode_conditional;

interface

{$IFDEF FPC} {$MODE DELPHI} {$ENDIF}

function Ten: Integer;

implementation

function Ten: Integer;
begin
  Try
    Result := 10;
  finally
  end;
end;

end.

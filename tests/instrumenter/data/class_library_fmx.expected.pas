{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit class_library_fmx;

interface

uses
  SysUtils{$IFNDEF PROFILE};{$ELSE}{},Mevlorf;{$ENDIF}

type
  TView = class
    procedure Paint;
  end;

implementation

procedure TView.Paint;
begin
{$IFDEF PROFILE}Mevlorf.ProfStop; Try; Mevlorf.ProfEnter(@self,2 or $A8BE0000); {$ENDIF}
  WriteLn('paint');
{$IFDEF PROFILE}finally; Mevlorf.ProfExit(2); end;{$ENDIF}
end;

end.

program App;

{$APPTYPE CONSOLE}

uses
  MainUnit in 'MainUnit.pas',
  CommonUnit,
  LibUnit;

begin
  MainUnitRun;
  CommonUnitRun;
  LibUnitRun;
end.

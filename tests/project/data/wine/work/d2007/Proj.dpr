program Proj;

uses
  CommonUnit;

begin
  CommonUnitRun;
end.

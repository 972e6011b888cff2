program App;

uses
  Controls in 'C:\Program Files (x86)\Borland\Delphi7\Source\Vcl\Controls.pas',
  AppMain in 'AppMain.pas',
  CommonUnit,
  SharedUtil in 'C:\COMPS\Shared\SharedUtil.pas',
  ExtraUnit in 'C:\Extra\ExtraUnit.pas';

begin
  AppMainRun;
  CommonUnitRun;
  SharedUtilRun;
  ExtraUnitRun;
end.

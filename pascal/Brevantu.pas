unit Brevantu;

{ The console of the post-mortem trace option: the trace lines of the probes
  write to standard output. A console program has one already; a Windows GUI
  program gets one here. }

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}

interface

implementation

{$IFDEF MSWINDOWS}
uses
  Windows;

initialization
  if not IsConsole then
  begin
    AllocConsole;
    AssignFile(Output, 'CONOUT$');
    Rewrite(Output);
  end;
{$ENDIF}

end.

program Crash;

{$APPTYPE CONSOLE}

uses
  {$IFDEF UNIX}
  cthreads,
  {$ENDIF}
  SysUtils,
  Parser in 'Parser.pas';

procedure RunAll;
var
  P: TParser;
  Sum: Integer;
begin
  WriteLn('parsing');
  P := TParser.Create;
  try
    Sum := P.Parse('1,2,3');
    if ParamStr(1) <> 'valid' then
      Sum := Sum + P.Parse('4,x,6');
    WriteLn('sum ', Sum);
  finally
    P.Free;
  end;
end;

begin
  RunAll;
  WriteLn('not stopped');
end.

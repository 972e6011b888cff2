program App;

{$APPTYPE CONSOLE}
{$IFDEF UNIX}
  { A program bound to a shared library at load time needs the C library. }
  {$LINKLIB c}
{$ENDIF}

uses
  SysUtils,
  dynlibs,
  AppWork in 'AppWork.pas';

{ Bound at load time: the library's initialization runs before the program's. }
function SumOfSquares(N: Integer): Int64; cdecl; external 'MathLib';
function ApplyTimes(F: TStepFunc; N: Integer): Int64; cdecl; external 'MathLib';

type
  TCountVowels = function(Text: PAnsiChar): Integer; cdecl;

procedure RunLibrary;
var
  I: Integer;
begin
  for I := 1 to 3 do
    WriteLn('sum of squares: ', SumOfSquares(100));
  WriteLn('applied: ', ApplyTimes(Twice, 7));
end;

{ A library loaded on demand from the program's own directory. Kept loaded,
  it is finalized only after the runtime is unloaded. }
procedure RunPlugin(const Text: AnsiString; Unload: Boolean);
var
  Lib: TLibHandle;
  CountVowels: TCountVowels;
begin
  Lib := LoadLibrary(ExtractFilePath(ParamStr(0)) + 'libTextLib.so');
  if Lib = NilHandle then
  begin
    WriteLn('cannot load libTextLib.so');
    Halt(3);
  end;
  CountVowels := TCountVowels(GetProcedureAddress(Lib, 'CountVowels'));
  WriteLn('vowels: ', CountVowels(PAnsiChar(Text)));
  if Unload then
    UnloadLibrary(Lib);
end;

begin
  RunLibrary;
  RunPlugin('measured together', True);
  RunPlugin('one runtime', False);
  RunLocal;
end.

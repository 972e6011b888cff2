unit fpc_conditions;
{$mode objfpc}
interface
implementation
{$IFDEF FPC}
procedure FreePascalOnly; begin end;
{$ELSE}
procedure DelphiOnly; begin end;
{$ENDIF}
{$IF FPC_FULLVERSION >= 30200}
procedure Recent; begin end;
{$ELSE}
procedure Old; begin end;
{$ENDIF}
{$IF FPC_FULLVERSION < 30000}
procedure Ancient; begin end;
{$ENDIF}
{$IF DEFINED(CPU64) AND DEFINED(UNIX) AND DEFINED(FPC_OBJFPC)}
procedure Native; begin end;
{$ENDIF}
{$IFDEF MSWINDOWS}
procedure Windows; begin end;
{$ENDIF}
end.

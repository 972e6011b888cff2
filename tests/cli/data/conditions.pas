unit Conditions;
{ A unit whose lines exercise the scanner: comments, literals,
  directives and conditional regions. }
interface
{$IFDEF DEBUG}
procedure Trace(const S: string); // only in debug builds
{$ELSE}
procedure Quiet;
{$ENDIF}
implementation
{$I conditions.inc}
const Name = 'It''s {not} a comment';
(* a paren comment
   over two lines *) var Lock: TThreadList;
{$IF DEFINED(VER_X) AND NOT DEFINED(DEBUG)}
procedure NeverSeen; begin end;
{$ELSEIF CompilerVersion >= 20}
procedure Seen; begin end;
{$IFEND}
{$IF defined(A) or
     defined(B)}
procedure Continued;
{$ENDIF}
end.

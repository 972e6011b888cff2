unit Cond;
{$IFDEF DEBUG} procedure A; {$ELSE} procedure B; {$ENDIF}
{$IF DEFINED(X) AND NOT DEFINED(Y) OR (CompilerVersion >= 20)}
  (* paren {comment} *) { brace (* comment *) }
{$ELSEIF SIZEOF(Pointer) = 8}
  S := 'It''s {not} a comment'; // line comment
{$ELSE}
{$IFEND}
{$IFOPT R+} {$R-} {$RANGECHECKS ON} {$O-,W+} {$DEFINE Z} {$UNDEF Z}
{$I inc.inc} {$INCLUDE 'my file.inc'} (*$I other.inc*)
{$IF defined(A) or
     defined(B)}
TThreadList
{$ENDIF}

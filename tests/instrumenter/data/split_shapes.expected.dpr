{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
program split_shapes;

uses SysUtils{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}
{$IFDEF PROFILE} { Do NOT Delete Mevlor(VCL) or Mevlorc(CLX) or Mevlorf(FMX) !!! } {$ENDIF}

function Inc1(A: Integer): Integer;
begin{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,2 or $A8BE0000); {$ENDIF} Result := A + 1;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

function Twice(A: Integer): Integer; begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,3 or $A8BE0000); {$ENDIF}
  Result := 2 * A;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end;{$ENDIF}
end;

procedure Labels(N: Integer);
label 1, 2;
begin{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,4 or $A8BE0000); {$ENDIF} if N > 0 then goto 1;
  WriteLn('not positive');
  goto 2;
1: WriteLn('positive');
2: {$IFDEF PROFILE}finally; Mevlor.ProfExit(4); end;{$ENDIF}end;

procedure LabelBeforeEnd;
label 9;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,5 or $A8BE0000); {$ENDIF}
  goto 9;
  WriteLn('skipped');
9: {$IFDEF PROFILE}finally; Mevlor.ProfExit(5); end;{$ENDIF}end;

procedure OpenComment;
begin{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,6 or $A8BE0000); {$ENDIF} { a comment that
  goes on } WriteLn('open comment');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(6); end;{$ENDIF}
end;

procedure OpenParenComment;
begin{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,7 or $A8BE0000); {$ENDIF} (* a comment that
  goes on *) WriteLn('open paren comment');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(7); end;{$ENDIF}
end;

procedure Directive;
begin{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,8 or $A8BE0000); {$ENDIF} {$IFDEF NEVER} WriteLn('never'); {$ENDIF}
  WriteLn('directive');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(8); end;{$ENDIF}
end;

procedure CommentOnly;
begin // a comment
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,9 or $A8BE0000); {$ENDIF}
  WriteLn('comment only'); {$IFDEF PROFILE}finally; Mevlor.ProfExit(9); end;{$ENDIF}end;

procedure OneLine; begin WriteLn('one line'); end;

procedure HeadingAndBegin; begin{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,10 or $A8BE0000); {$ENDIF} WriteLn('heading and begin');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(10); end;{$ENDIF}
end;

procedure AsmNop;
asm nop
  nop
end;

procedure EndThenCode;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,11 or $A8BE0000); {$ENDIF}
  WriteLn('end then code');
{$IFDEF PROFILE}finally; Mevlor.ProfExit(11); end;{$ENDIF}
end; procedure Later; begin WriteLn('later'); end;

procedure EndThenComment;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,12 or $A8BE0000); {$ENDIF}
  WriteLn('end then comment') {$IFDEF PROFILE}finally; Mevlor.ProfExit(12); end;{$ENDIF}end; // trailing

procedure Nested;
  procedure Inner; begin WriteLn('inner');
  end;
begin Inner; end;

begin
  WriteLn(Inc1(1), ' ', Twice(2));
  Labels(1); Labels(0); LabelBeforeEnd;
  OpenComment; OpenParenComment; Directive; CommentOnly; OneLine; HeadingAndBegin;
  AsmNop; EndThenCode; Later; EndThenComment; Nested;
end.

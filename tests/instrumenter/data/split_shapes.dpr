program split_shapes;

uses SysUtils;

function Inc1(A: Integer): Integer;
begin Result := A + 1;
end;

function Twice(A: Integer): Integer; begin
  Result := 2 * A;
end;

procedure Labels(N: Integer);
label 1, 2;
begin if N > 0 then goto 1;
  WriteLn('not positive');
  goto 2;
1: WriteLn('positive');
2: end;

procedure LabelBeforeEnd;
label 9;
begin
  goto 9;
  WriteLn('skipped');
9: end;

procedure OpenComment;
begin { a comment that
  goes on } WriteLn('open comment');
end;

procedure OpenParenComment;
begin (* a comment that
  goes on *) WriteLn('open paren comment');
end;

procedure Directive;
begin {$IFDEF NEVER} WriteLn('never'); {$ENDIF}
  WriteLn('directive');
end;

procedure CommentOnly;
begin // a comment
  WriteLn('comment only'); end;

procedure OneLine; begin WriteLn('one line'); end;

procedure HeadingAndBegin; begin WriteLn('heading and begin');
end;

procedure AsmNop;
asm nop
  nop
end;

procedure EndThenCode;
begin
  WriteLn('end then code');
end; procedure Later; begin WriteLn('later'); end;

procedure EndThenComment;
begin
  WriteLn('end then comment') end; // trailing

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

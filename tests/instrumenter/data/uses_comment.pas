unit uses_comment;

interface

(* Kept for later:
{$IFDEF OLD_API}
  procedure OldCall;
{$ENDIF}
*)

function Nine: Integer;

implementation

function Nine: Integer;
begin
  Nine := 9;
end;

end.

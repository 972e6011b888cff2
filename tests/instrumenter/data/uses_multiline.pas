unit uses_multiline;

interface

uses
  SysUtils, { strings }
  Classes; // lists

procedure Run;

implementation

procedure Run;
begin
  WriteLn('run');
end;

end.

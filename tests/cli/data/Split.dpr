program Split;

uses
  Broken in 'Broken.pas';

begin
  Run;
end.

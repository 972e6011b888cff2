unit heading_interface_uses; interface uses SysUtils;

function Eight: string;

implementation

uses Classes;

function Eight: string;
begin
  Eight := IntToStr(8);
end;

end.

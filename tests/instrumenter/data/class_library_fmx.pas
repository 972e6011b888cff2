unit class_library_fmx;

interface

uses
  SysUtils;

type
  TView = class
    procedure Paint;
  end;

implementation

procedure TView.Paint;
begin
  WriteLn('paint');
end;

end.

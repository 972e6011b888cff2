unit Shapes;

interface

uses
  SysUtils, Classes;

type
  TShape = class
  private
    FName: string;
  public
    constructor Create(const AName: string);
    function Area: Double; virtual; abstract;
    function Perimeter: Double; virtual; abstract;
    property Name: string read FName;
  end;

  TCircle = class(TShape)
  private
    FRadius: Double;
  public
    constructor Create(ARadius: Double);
    function Area: Double; override;
    function Perimeter: Double; override;
  end;

  TRectangle = class(TShape)
  private
    FWidth, FHeight: Double;
  public
    constructor Create(AWidth, AHeight: Double);
    function Area: Double; override;
    function Perimeter: Double; override;
  end;

function Describe(Shape: TShape): string; overload;
function Describe(const Shapes: array of TShape): string; overload;
procedure RunShapes;

implementation

{$I shapes.inc}

constructor TShape.Create(const AName: string);
begin
  inherited Create;
  FName := AName;
end;

constructor TCircle.Create(ARadius: Double);
begin
  inherited Create('circle');
  FRadius := ARadius;
end;

function TCircle.Area: Double;
begin
  Result := Pi * FRadius * FRadius;
end;

function TCircle.Perimeter: Double;
begin
  Result := 2 * Pi * FRadius;
end;

constructor TRectangle.Create(AWidth, AHeight: Double);
begin
  inherited Create('rectangle');
  FWidth := AWidth;
  FHeight := AHeight;
end;

function TRectangle.Area: Double;
begin
  Result := FWidth * FHeight;
end;

function TRectangle.Perimeter: Double;
begin
  Result := 2 * (FWidth + FHeight);
end;

function Describe(Shape: TShape): string;
begin
  Result := Format('%s area %.2f', [Shape.Name, Shape.Area]);
end;

function Describe(const Shapes: array of TShape): string;
var
  I: Integer;
  Total: Double;
begin
  Total := 0;
  for I := Low(Shapes) to High(Shapes) do
    Total := Total + Shapes[I].Area;
  Result := Format('%d shapes, total area %.2f', [Length(Shapes), Total]);
end;

procedure RunShapes;
var
  List: array of TShape;
  I, Round: Integer;
  Sum: Double;
begin
  SetLength(List, ShapeCount);
  for I := 0 to ShapeCount - 1 do
    if Odd(I) then
      List[I] := TCircle.Create(1 + I mod 7)
    else
      List[I] := TRectangle.Create(1 + I mod 5, 2 + I mod 3);
  Sum := 0;
  for Round := 1 to Rounds do
    for I := 0 to ShapeCount - 1 do
      Sum := Sum + List[I].Perimeter;
  if TraceShapes then
    WriteLn(Describe(List[0]));
  WriteLn(Describe(List));
  WriteLn(Format('perimeter sum %.1f', [Sum]));
  for I := 0 to ShapeCount - 1 do
    List[I].Free;
end;

end.

unit routines;

{$MODE DELPHI}

interface

uses
  SysUtils, Classes;

type
  TProc = procedure(X: Integer);
  TShape = class(TObject)
  private
    FSize: Integer;
  public
    constructor Create(ASize: Integer);
    destructor Destroy; override;
    function Area: Integer; virtual;
    class function Make(ASize: Integer): TShape;
    procedure Grow(By: Integer;
      Twice: Boolean);
  end;

procedure Foo(X: Integer); overload;
procedure Foo(const S: string); overload;
function Quick(X: Integer): Integer;
function Total: Integer;
procedure Multi(A,
  B: Integer);

implementation

var
  Handler: procedure(X: Integer);

function Later(X: Integer): Integer; forward;

constructor TShape.Create(ASize: Integer);
begin // remember the size
  inherited Create;
  FSize := ASize;
end;

destructor TShape.Destroy;
begin
  inherited Destroy;
end;

function TShape.Area: Integer;
begin Result := FSize * FSize;
  if Result < 0 then
    Result := 0; end;

class function TShape.Make(ASize: Integer): TShape;
begin
  Result := TShape.Create(ASize);
end;

procedure TShape.Grow(By: Integer;
  Twice: Boolean);
var
  I: Integer;
begin
  for I := 1 to 2 do
  begin
    if not Twice and (I = 2) then
      Break;
    case By of
      0: ;
    else
      FSize := FSize + By;
    end;
  end;
  try
    FSize := FSize + 0;
  except
    FSize := 0;
  end;
end;

procedure Foo(X: Integer);
begin
  Handler := nil;
end;

procedure Foo(const S: string);
begin
  Handler := nil; end;

function Quick(X: Integer): Integer; begin Result := X + 1; end;

function Later(X: Integer): Integer;
begin
  Result := X * 2;
end;

function Total: Integer; begin
  Result := Quick(1) + Later(2);
end;

procedure Multi(A,
  B: Integer);
begin
  Handler := nil;
end;

end.

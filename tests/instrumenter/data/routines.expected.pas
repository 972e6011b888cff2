{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit routines;

{$MODE DELPHI}

interface

uses
  SysUtils, Classes{$IFNDEF PROFILE};{$ELSE}{},Mevlor;{$ENDIF}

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
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,2 or $A8BE0000); {$ENDIF}
  inherited Create;
  FSize := ASize;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

destructor TShape.Destroy;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,3 or $A8BE0000); {$ENDIF}
  inherited Destroy;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end;{$ENDIF}
end;

function TShape.Area: Integer;
begin{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,4 or $A8BE0000); {$ENDIF} Result := FSize * FSize;
  if Result < 0 then
    Result := 0; {$IFDEF PROFILE}finally; Mevlor.ProfExit(4); end;{$ENDIF}end;

class function TShape.Make(ASize: Integer): TShape;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,5 or $A8BE0000); {$ENDIF}
  Result := TShape.Create(ASize);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(5); end;{$ENDIF}
end;

procedure TShape.Grow(By: Integer;
  Twice: Boolean);
var
  I: Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,6 or $A8BE0000); {$ENDIF}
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
{$IFDEF PROFILE}finally; Mevlor.ProfExit(6); end;{$ENDIF}
end;

procedure Foo(X: Integer);
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,7 or $A8BE0000); {$ENDIF}
  Handler := nil;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(7); end;{$ENDIF}
end;

procedure Foo(const S: string);
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,8 or $A8BE0000); {$ENDIF}
  Handler := nil; {$IFDEF PROFILE}finally; Mevlor.ProfExit(8); end;{$ENDIF}end;

function Quick(X: Integer): Integer; begin Result := X + 1; end;

function Later(X: Integer): Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,9 or $A8BE0000); {$ENDIF}
  Result := X * 2;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(9); end;{$ENDIF}
end;

function Total: Integer; begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,10 or $A8BE0000); {$ENDIF}
  Result := Quick(1) + Later(2);
{$IFDEF PROFILE}finally; Mevlor.ProfExit(10); end;{$ENDIF}
end;

procedure Multi(A,
  B: Integer);
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(NIL,11 or $A8BE0000); {$ENDIF}
  Handler := nil;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(11); end;{$ENDIF}
end;

end.

unit restocker;

{$mode objfpc}{$H+}

interface

uses
  Classes;

type
  { Restocks in the background while the shop goes on. }
  TRestocker = class(TThread)
  private
    FRounds: Integer;
    FRestocked: Integer;
    procedure RestockOne;
  protected
    procedure Execute; override;
  public
    constructor Create(Rounds: Integer);
    property Restocked: Integer read FRestocked;
  end;

implementation

constructor TRestocker.Create(Rounds: Integer);
begin
  FRounds := Rounds;
  inherited Create(False);
end;

procedure TRestocker.RestockOne;
begin
  Inc(FRestocked);
end;

procedure TRestocker.Execute;
var
  I: Integer;
begin
  for I := 1 to FRounds do
    RestockOne;
end;

end.

unit Worker;

interface

uses
  Classes;

type
  TPrimeWorker = class(TThread)
  private
    FLimit: Integer;
    FCount: Integer;
  protected
    procedure Execute; override;
  public
    constructor Create(ALimit: Integer);
    property Count: Integer read FCount;
  end;

function IsPrime(N: Integer): Boolean;
procedure RunWorker;

implementation

function IsPrime(N: Integer): Boolean;
var
  D: Integer;
begin
  if N < 2 then
    Exit(False);
  D := 2;
  while D * D <= N do
  begin
    if N mod D = 0 then
      Exit(False);
    Inc(D);
  end;
  Result := True;
end;

constructor TPrimeWorker.Create(ALimit: Integer);
begin
  FLimit := ALimit;
  inherited Create(True);
end;

procedure TPrimeWorker.Execute;
var
  N: Integer;
begin
  FCount := 0;
  for N := 2 to FLimit do
    if IsPrime(N) then
      Inc(FCount);
end;

procedure RunWorker;
var
  W: TPrimeWorker;
begin
  W := TPrimeWorker.Create(60000);
  try
    W.Start;
    W.WaitFor;
    WriteLn('primes below 60000: ', W.Count);
  finally
    W.Free;
  end;
end;

end.

unit Sorting;

interface

procedure RunSorting;

implementation

uses
  SysUtils;

type
  TIntArray = array of Integer;

function MakeData(Count, Seed: Integer): TIntArray;
var
  I: Integer;
begin
  SetLength(Result, Count);
  for I := 0 to Count - 1 do
  begin
    Seed := (Seed * 1103515245 + 12345) and $7FFFFFFF;
    Result[I] := Seed mod 100000;
  end;
end;

procedure QuickSort(var A: TIntArray);

  procedure Swap(I, J: Integer);
  var
    T: Integer;
  begin
    T := A[I];
    A[I] := A[J];
    A[J] := T;
  end;

  function Partition(Lo, Hi: Integer): Integer;
  var
    Pivot, I, J: Integer;
  begin
    Pivot := A[(Lo + Hi) div 2];
    I := Lo - 1;
    J := Hi + 1;
    while True do
    begin
      repeat
        Inc(I);
      until A[I] >= Pivot;
      repeat
        Dec(J);
      until A[J] <= Pivot;
      if I >= J then
      begin
        Result := J;
        Exit;
      end;
      Swap(I, J);
    end;
  end;

  procedure Sort(Lo, Hi: Integer);
  var
    P: Integer;
  begin
    if Lo < Hi then
    begin
      P := Partition(Lo, Hi);
      Sort(Lo, P);
      Sort(P + 1, Hi);
    end;
  end;

begin
  Sort(0, High(A));
end;

procedure InsertionSort(var A: TIntArray);
var
  I, J, Key: Integer;
begin
  for I := 1 to High(A) do
  begin
    Key := A[I];
    J := I - 1;
    while (J >= 0) and (A[J] > Key) do
    begin
      A[J + 1] := A[J];
      Dec(J);
    end;
    A[J + 1] := Key;
  end;
end;

function IsSorted(const A: TIntArray): Boolean;
var
  I: Integer;
begin
  Result := True;
  for I := 1 to High(A) do
    if A[I - 1] > A[I] then
      Exit(False);
end;

function Checksum(const A: TIntArray): Int64;
var
  I: Integer;
begin
  Result := 0;
  for I := 0 to High(A) do
    Result := (Result * 31 + A[I]) mod 1000000007;
end;

procedure RunSorting;
var
  A, B: TIntArray;
begin
  A := MakeData(60000, 7);
  QuickSort(A);
  B := MakeData(4000, 11);
  InsertionSort(B);
  WriteLn('quick sort: ', IsSorted(A), ' checksum ', Checksum(A));
  WriteLn('insertion sort: ', IsSorted(B), ' checksum ', Checksum(B));
end;

end.

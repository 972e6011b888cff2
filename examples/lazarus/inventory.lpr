program inventory;

{$mode objfpc}{$H+}

uses
  {$IFDEF UNIX}{$IFDEF UseCThreads}
  cthreads,
  {$ENDIF}{$ENDIF}
  SysUtils, stock, pricing, restocker;

{$I banner.inc}

procedure FillShelf(Shelf: TItemBag; Count: Integer);
var
  I: Integer;
begin
  for I := 1 to Count do
    Shelf.Put(Format('item-%d', [I]), I mod 7 + 1);
end;

var
  Shelf: TItemBag;
  Worker: TRestocker;
  Total: Double;
  I: Integer;
begin
  ShowBanner('inventory');
  Shelf := TItemBag.Create;
  try
    FillShelf(Shelf, 200);
    Total := 0;
    for I := 0 to Shelf.Count - 1 do
      Total := Total + PriceOf(Shelf.QuantityAt(I));
    Worker := TRestocker.Create(300);
    try
      Worker.WaitFor;
      WriteLn('restocked: ', Worker.Restocked);
    finally
      Worker.Free;
    end;
    WriteLn('items: ', Shelf.Count, ', value: ', Total:0:2);
  finally
    Shelf.Free;
  end;
end.

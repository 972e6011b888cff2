unit stock;

{$mode objfpc}{$H+}

interface

type
  { A bag of named things, each with a quantity. }
  generic TBag<T> = class
  private
    FNames: array of string;
    FItems: array of T;
    function GetCount: Integer;
  public
    procedure Put(const AName: string; const AItem: T);
    function ItemAt(Index: Integer): T;
    property Count: Integer read GetCount;
  end;

  TItemBag = class(specialize TBag<Integer>)
  public
    function QuantityAt(Index: Integer): Integer;
  end;

implementation

function TBag.GetCount: Integer;
begin
  Result := Length(FItems);
end;

procedure TBag.Put(const AName: string; const AItem: T);
begin
  SetLength(FNames, Length(FNames) + 1);
  SetLength(FItems, Length(FItems) + 1);
  FNames[High(FNames)] := AName;
  FItems[High(FItems)] := AItem;
end;

function TBag.ItemAt(Index: Integer): T;
begin
  Result := FItems[Index];
end;

function TItemBag.QuantityAt(Index: Integer): Integer;
begin
  Result := ItemAt(Index);
end;

end.

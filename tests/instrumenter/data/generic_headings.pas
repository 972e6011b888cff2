unit generic_headings;

interface

type
  TAVLTreeNode<TREE_CONSTRAINTS, TTree> = record
    function Successor: Pointer;
  end;
  TPair<TKey, TValue> = record
    class function Make(const K: TKey; const V: TValue): TPair<TKey, TValue>; static;
  end;
  TOuter<T> = class
  type
    TInner = class
      procedure Go;
    end;
  end;
  TTool = class
    function Bar<T>(const X: T): T;
    function Pick<K, V>(const A: K; const B: V): V;
  end;
  TMap<TKey, TValue> = class
    procedure Put(const K: TKey; const V: TValue);
  end;

function Echo<T>(const X: T): T;

implementation

function TAVLTreeNode<TREE_CONSTRAINTS, TTree>.Successor: Pointer;
begin
  Result := nil;
end;

class function TPair<TKey, TValue>.Make(const K: TKey; const V: TValue): TPair<TKey, TValue>;
begin
  Result := Default(TPair<TKey, TValue>);
end;

procedure TOuter<T>.TInner.Go;
begin
end;

function TTool.Bar<T>(const X: T): T;
begin
  Result := X;
end;

function TTool . Pick < K ,  V > (const A: K; const B: V): V;
begin
  Result := B;
end;

procedure TMap<TKey,
  TValue>.Put(const K: TKey; const V: TValue);
begin
end;

function Echo<T>(const X: T): T;
begin
  Result := X;
end;

end.

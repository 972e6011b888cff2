{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit generic_headings;

interface

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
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
{$IFDEF PROFILE}Mevlor_ProfStop; Try; Mevlor_ProfEnter(@self,2 or $A8BE0000); {$ENDIF}
  Result := nil;
{$IFDEF PROFILE}finally; Mevlor_ProfExit(2); end;{$ENDIF}
end;

class function TPair<TKey, TValue>.Make(const K: TKey; const V: TValue): TPair<TKey, TValue>;
begin
{$IFDEF PROFILE}Mevlor_ProfStop; Try; Mevlor_ProfEnter(NIL,3 or $A8BE0000); {$ENDIF}
  Result := Default(TPair<TKey, TValue>);
{$IFDEF PROFILE}finally; Mevlor_ProfExit(3); end;{$ENDIF}
end;

procedure TOuter<T>.TInner.Go;
begin
{$IFDEF PROFILE}Mevlor_ProfStop; Try; Mevlor_ProfEnter(@self,4 or $A8BE0000); {$ENDIF}
{$IFDEF PROFILE}finally; Mevlor_ProfExit(4); end;{$ENDIF}
end;

function TTool.Bar<T>(const X: T): T;
begin
{$IFDEF PROFILE}Mevlor_ProfStop; Try; Mevlor_ProfEnter(@self,5 or $A8BE0000); {$ENDIF}
  Result := X;
{$IFDEF PROFILE}finally; Mevlor_ProfExit(5); end;{$ENDIF}
end;

function TTool . Pick < K ,  V > (const A: K; const B: V): V;
begin
{$IFDEF PROFILE}Mevlor_ProfStop; Try; Mevlor_ProfEnter(@self,6 or $A8BE0000); {$ENDIF}
  Result := B;
{$IFDEF PROFILE}finally; Mevlor_ProfExit(6); end;{$ENDIF}
end;

procedure TMap<TKey,
  TValue>.Put(const K: TKey; const V: TValue);
begin
{$IFDEF PROFILE}Mevlor_ProfStop; Try; Mevlor_ProfEnter(@self,7 or $A8BE0000); {$ENDIF}
{$IFDEF PROFILE}finally; Mevlor_ProfExit(7); end;{$ENDIF}
end;

function Echo<T>(const X: T): T;
begin
{$IFDEF PROFILE}Mevlor_ProfStop; Try; Mevlor_ProfEnter(NIL,8 or $A8BE0000); {$ENDIF}
  Result := X;
{$IFDEF PROFILE}finally; Mevlor_ProfExit(8); end;{$ENDIF}
end;

end.

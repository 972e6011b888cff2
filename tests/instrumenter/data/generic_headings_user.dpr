program generic_headings_user;

{$APPTYPE CONSOLE}

uses
  generic_headings;

var
  Node: TAVLTreeNode<Integer, string>;
  Pair: TPair<Integer, string>;
  Inner: TOuter<Integer>.TInner;
  Tool: TTool;
  Map: TMap<string, TPair<Integer, TAVLTreeNode<Byte, Word>>>;
begin
  WriteLn(Node.Successor = nil);
  Pair := TPair<Integer, string>.Make(1, 'one');
  Inner := TOuter<Integer>.TInner.Create;
  Inner.Go;
  Inner.Free;
  Tool := TTool.Create;
  WriteLn(Tool.Bar<string>('bar'), Tool.Pick<Integer, Double>(1, 2.5):0:1);
  Tool.Free;
  Map := TMap<string, TPair<Integer, TAVLTreeNode<Byte, Word>>>.Create;
  Map.Put('k', Default(TPair<Integer, TAVLTreeNode<Byte, Word>>));
  Map.Free;
  WriteLn(Echo<Integer>(5));
end.

program shapes_main;

{$APPTYPE CONSOLE}

uses
  heading_interface, heading_interface_uses, uses_comment, mode_conditional, heading_names,
  generic_headings;

var
  Inner: TBase.TInner;
  Shape: TShape;
  Tool: TTool;
  Map: TMap<string, TPair<Integer, TAVLTreeNode<Byte, Word>>>;
  Node: TAVLTreeNode<Integer, string>;
begin
  WriteLn(Seven, ' ', Eight, ' ', Nine, ' ', Ten);
  P3;
  Inner := TBase.TInner.Create;
  Inner.Go;
  Inner.Free;
  Shape := TShape.Create;
  Shape.Draw;
  Shape.Free;
  Tool := TTool.Create;
  WriteLn(Tool.Bar<string>('bar'), ' ', Tool.Pick<Integer, Double>(1, 2.5):0:1);
  Tool.Free;
  Map := TMap<string, TPair<Integer, TAVLTreeNode<Byte, Word>>>.Create;
  Map.Put('k', TPair<Integer, TAVLTreeNode<Byte, Word>>.Make(1, Default(TAVLTreeNode<Byte, Word>)));
  Map.Free;
  WriteLn(Node.Successor = nil, ' ', Echo<Integer>(5));
end.

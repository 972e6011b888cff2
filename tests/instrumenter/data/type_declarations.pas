unit type_declarations;

interface

type
  TKind = (kOne, kTwo);

implementation

type
  TVariant = record
    Tag: Integer;
    case Kind: TKind of
      kOne: (A: Integer);
      kTwo: (B: Double);
  end;

  TNode = class;
  TNodeClass = class of TNode;

  TNode = class(TObject)
  public
    procedure Visit; virtual;
    function Depth: Integer;
  end;

  TLeaf = class(TNode);

  TEvent = procedure(Sender: TObject) of object;

  TPair = record X, Y: Integer; end;

procedure TNode.Visit;
var
  V: TVariant;
  P: record
    Left, Right: Integer;
  end;
begin
  V.Tag := 1;
  P.Left := V.Tag;
end;

function TNode.Depth: Integer;
begin
  Result := 0;
end;

end.

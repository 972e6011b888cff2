{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit type_declarations;

interface

{$IFDEF PROFILE}USES Mevlor;{$ENDIF}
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
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,2 or $A8BE0000); {$ENDIF}
  V.Tag := 1;
  P.Left := V.Tag;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(2); end;{$ENDIF}
end;

function TNode.Depth: Integer;
begin
{$IFDEF PROFILE}Mevlor.ProfStop; Try; Mevlor.ProfEnter(@self,3 or $A8BE0000); {$ENDIF}
  Result := 0;
{$IFDEF PROFILE}finally; Mevlor.ProfExit(3); end;{$ENDIF}
end;

end.

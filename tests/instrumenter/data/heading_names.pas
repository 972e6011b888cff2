unit heading_names;

interface

type
  TBase = class
  type
    TInner = class
      procedure Go;
    end;
  end;
  TShape = class
    procedure Draw;
  end;

procedure P3;

implementation

procedure
P3;
begin
  WriteLn('P3');
end;

procedure TBase.TInner.Go;
begin
  WriteLn('Go');
end;

procedure TShape. Draw;
begin
  WriteLn('Draw');
end;

end.

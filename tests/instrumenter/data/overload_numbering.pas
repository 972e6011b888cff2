unit overload_numbering;

interface

type
  TShape = class
    procedure Draw; overload;
    procedure Draw(Scale: Integer); overload;
  end;
  TText = class
    procedure Draw;
  end;

procedure Draw; overload;
procedure Draw(X: Integer); overload;
procedure Draw(const S: string); overload;

implementation

procedure TShape.Draw;
begin
end;

procedure TShape.Draw(Scale: Integer);
begin
end;

procedure TText.Draw;
begin
end;

procedure Draw;
  procedure Inner;
  begin
  end;
begin
  Inner;
end;

procedure DRAW(X: Integer);
  procedure Inner;
  begin
  end;
begin
  Inner;
end;

procedure draw(const S: string);
begin
end;

end.

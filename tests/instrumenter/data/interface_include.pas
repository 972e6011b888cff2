unit interface_include;

interface

{$I shared_decls.inc}

implementation

function Half(X: Integer): Integer;
begin
  Result := X div 2;
end;

end.

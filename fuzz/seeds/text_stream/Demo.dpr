program Demo;

{$APPTYPE CONSOLE}

uses
  {$IFDEF UNIX}
  cthreads,
  {$ENDIF}
  SysUtils,
  Shapes in 'Shapes.pas',
  Sorting in 'Sorting.pas',
  TextStats in 'TextStats.pas',
  Worker in 'Worker.pas';

procedure Banner(const Title: string);
begin
  WriteLn('== ', Title, ' ==');
end;

begin
  Banner('Shapes');
  RunShapes;
  Banner('Sorting');
  RunSorting;
  Banner('Text statistics');
  RunTextStats;
  Banner('Worker thread');
  RunWorker;
  Banner('Done');
end.

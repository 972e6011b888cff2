{$IFDEF PROFILE} {$WARNINGS OFF} {$ENDIF }
{$IFDEF PROFILE} {    Do not delete previous line(s) !!! } {$ENDIF }
{$IFDEF PROFILE} { Otherwise sources can not be cleaned !!! } {$ENDIF }
unit post_mortem_sections;

interface

{$IFDEF PROFILE}USES Brevantu, Mevlor;{$ENDIF}
procedure Touch;

implementation

procedure Touch;
begin
{$IFDEF PROFILE}WriteLn('post_mortem_sections-Touch - Start');try; Mevlor.PomoEnter(0); try;{$ENDIF}
  WriteLn('touch');
{$IFDEF PROFILE}except Mevlor.PomoExce; end; finally; Mevlor.PomoExit(0); WriteLn('post_mortem_sections-Touch - End');end; {$ENDIF}
end;

initialization
{$IFDEF PROFILE}WriteLn('post_mortem_sections-INITIALIZE - Start');try; Mevlor.PomoEnter(1); try;{$ENDIF}
  Touch;
{$IFDEF PROFILE}except Mevlor.PomoExce; end; finally; Mevlor.PomoExit(1); WriteLn('post_mortem_sections-INITALIZE - End');end; {$ENDIF}
finalization
{$IFDEF PROFILE}WriteLn('post_mortem_sections-FINALIZE - Start');try; Mevlor.PomoEnter(2); try;{$ENDIF}
  WriteLn('bye');
{$IFDEF PROFILE}except Mevlor.PomoExce; end; finally; Mevlor.PomoExit(2); WriteLn('post_mortem_sections-FINALIZE - End');end; {$ENDIF}
end.

unit Mevlorf;
{ FMX programs. }
{$DEFINE MEVLOR_FMX}
{$I MevlorBody.inc}

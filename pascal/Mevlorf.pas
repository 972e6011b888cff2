unit Mevlorf;
{ FMX programs. }
{$I MevlorBody.inc}

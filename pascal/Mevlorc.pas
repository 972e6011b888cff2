unit Mevlorc;
{ CLX programs. }
{$DEFINE MEVLOR_CLX}
{$I MevlorBody.inc}

unit Mevlorc;
{ CLX programs. }
{$I MevlorBody.inc}

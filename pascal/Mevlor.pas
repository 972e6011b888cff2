unit Mevlor;
{ VCL programs. }
{$I MevlorBody.inc}

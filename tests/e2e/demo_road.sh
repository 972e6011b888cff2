#!/usr/bin/env bash
# The whole road on a copy of the demo: profile, build with fpc, run, read the
# results, clean; every source must come back as it was (CR LF line ends aside).
# Usage: demo_road.sh KORVANTIS_CLI DEMO_DIR WORK_DIR
set -euo pipefail
cli=$1 demo=$2 work=$3
# Without fpc this road fails, unless KORVANTIS_ALLOW_NO_FPC=1 lets it be skipped.
command -v fpc >/dev/null 2>&1 || { echo "fpc is not installed"; [ "${KORVANTIS_ALLOW_NO_FPC:-}" = 1 ] && exit 77; exit 1; }
source "$(dirname "$0")/road_checks.sh"

rm -rf "$work" && mkdir -p "$work" && cp -r "$demo"/. "$work"/
cd "$work"

"$cli" profile --yes --threads Demo.dpr > profile.log || { cat profile.log; fail "profile exit $?"; }
grep -q "^ Profiling:$" profile.log || fail "no Profiling heading"
grep -qE "^ [0-9]+  methods instrumented !$" profile.log || fail "no closing status"
for f in libquelmar64.so libdorvanic64.so Mevlor.pas MevlorBody.inc MevlorDialogs.inc proflst.asc profile.ini; do
  [[ -f $f ]] || fail "$f missing after profile"
done
grep -q "^THREADS=1" profile.ini || fail "THREADS not written"
grep -q "{\$IFDEF PROFILE}" Sorting.pas || fail "Sorting.pas not instrumented"
grep -q "{\$IFDEF PROFILE}" shapes.inc || fail "shapes.inc not instrumented"

mkdir -p units
fpc -Mdelphi -dPROFILE -FUunits -Fu. Demo.dpr > fpc.log 2>&1 || { cat fpc.log; fail "fpc"; }
./Demo > demo.out || fail "Demo exit $?"
for ext in txt tx2 tx3 nev; do [[ -s Demo.$ext ]] || fail "Demo.$ext missing"; done

# Calls (field 6) of routines whose counts the demo fixes.
calls() { awk -F';' -v u="$1" -v c="$2" -v m="$3" '$2==u && $3==c && $4==m {print $6; exit}' Demo.txt; }
[[ $(calls Demo --- Banner) == 5 ]] || fail "Banner calls: $(calls Demo --- Banner)"
[[ $(calls Worker --- IsPrime) == 59999 ]] || fail "IsPrime calls: $(calls Worker --- IsPrime)"
[[ $(calls Shapes TCircle Area) == 1000 ]] || fail "TCircle.Area calls: $(calls Shapes TCircle Area)"
[[ $(calls Sorting --- QuickSort) == 1 ]] || fail "QuickSort calls: $(calls Sorting --- QuickSort)"
grep -q "Sorting.pas" Demo.tx3 || fail "Demo.tx3 does not name Sorting.pas"

"$cli" report Demo.txt > report.out || fail "report exit $?"
grep -q "QuickSort" report.out || fail "report does not rank QuickSort"
grep -q "RunWorker" report.out || fail "report does not rank RunWorker"

"$cli" clean --yes Demo.dpr > clean.log || { cat clean.log; fail "clean exit $?"; }
grep -q "^ Cleaning:$" clean.log || fail "no Cleaning heading"
expect_sources_as_original "$demo"/*.dpr "$demo"/*.pas "$demo"/*.inc
expect_nothing_of_ours_left
# The cleaned demo still builds as before.
fpc -Mdelphi -FUunits -Fu. Demo.dpr > fpc2.log 2>&1 || { cat fpc2.log; fail "fpc after clean"; }
echo "demo road: OK"

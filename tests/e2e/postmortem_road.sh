#!/usr/bin/env bash
# The post-mortem road on a copy of a small project whose program raises an
# exception three calls deep: instrument for post mortem, build with fpc, run;
# the .pmr must name the call stack. Then again with the trace lines, and
# clean: every source must come back as it was (CR LF line ends aside). Last,
# the demo (threads, nested routines, an include file) instrumented for post
# mortem builds, runs to its normal end without a trace, and cleans.
# Usage: postmortem_road.sh KORVANTIS_CLI PROJECT_DIR DEMO_DIR WORK_DIR
set -euo pipefail
cli=$1 project=$2 demo=$3 work=$4
# Without fpc this road fails, unless KORVANTIS_ALLOW_NO_FPC=1 lets it be skipped.
command -v fpc >/dev/null 2>&1 || { echo "fpc is not installed"; [ "${KORVANTIS_ALLOW_NO_FPC:-}" = 1 ] && exit 77; exit 1; }
source "$(dirname "$0")/road_checks.sh"

rm -rf "$work" && mkdir -p "$work/demo" && cp -r "$project"/. "$work"/ && cp -r "$demo"/. "$work/demo"/
cd "$work"

build() {
  rm -rf units && mkdir -p units
  fpc -Mdelphi -dPROFILE -FUunits -Fu. "$2" > fpc.log 2>&1 || { cat fpc.log; fail "fpc $1"; }
}

"$cli" postmortem --yes --threads Crash.dpr > pm.log || { cat pm.log; fail "postmortem exit $?"; }
grep -q "^ Post Mortem:$" pm.log || fail "no Post Mortem heading"
grep -qE "^ 4  methods instrumented !$" pm.log || { cat pm.log; fail "not 4 routines instrumented"; }
grep -q "^PMR=1" profile.ini || fail "PMR not written"
grep -q "^THREADS=1" profile.ini || fail "THREADS not written"
grep -q "^INHERITED=0" profile.ini || fail "INHERITED not written"
# Numbers from 0, no message-loop entry; the initialization section is listed.
grep -q "^0,Crash-RunAll;" proflst.asc || fail "RunAll is not routine 0"
grep -q "Parser-INITIALIZATION;" proflst.asc || fail "initialization section not listed"
grep -q "Application" proflst.asc && fail "message-loop entry in a post-mortem list"
[[ ! -e Brevantu.pas ]] || fail "Brevantu.pas copied without the trace option"

build "post mortem" Crash.dpr
set +e
./Crash > run.out 2> run.err
set -e
grep -q "not stopped" run.out && fail "the program was not stopped"
# What the program wrote before the exception is not lost with the stop.
grep -qx "parsing" run.out || fail "console output before the exception lost"
grep -q "^Zantrovel: Stopping because of EXCEPTION" run.err || { cat run.err; fail "no stop message"; }
[[ -s Crash.pmr ]] || fail "Crash.pmr missing"
# The .pmr is a UTF-8 file with CR LF line ends.
sed '1s/^\xEF\xBB\xBF//' Crash.pmr > pmr.txt
printf '%s\r\n' "Post Mortem Review" "" " Call stack :" "   Crash-RunAll" "   Parser-TParser.Parse" \
  "   Parser-TParser.Check (Called 3 times)" "" > pmr.head
head -n 7 pmr.txt | cmp -s - pmr.head || { cat pmr.txt; fail "the .pmr does not name the call stack"; }
sed -n 8p pmr.txt | grep -qE $'^ Exception .*"x".* in :\r$' || { cat pmr.txt; fail "no exception line"; }
[[ $(sed -n 9p pmr.txt) == $'   Parser-TParser.Check\r' ]] || { cat pmr.txt; fail "the exception is not placed in Check"; }

# The trace option: every probe writes its routine's start and end.
"$cli" postmortem --yes --trace Crash.dpr > trace.log || { cat trace.log; fail "postmortem --trace exit $?"; }
[[ -f Brevantu.pas ]] || fail "Brevantu.pas not copied with the trace option"
grep -q "Brevantu, Mevlor" Parser.pas || fail "Parser.pas does not use Brevantu"
build "with trace lines" Crash.dpr
# Valid input: the program ends normally, so its console output is complete,
# and the .pmr holds only its byte-order mark.
./Crash valid > trace.out 2> trace.err || { cat trace.err; fail "Crash valid exit $?"; }
grep -qx "not stopped" trace.out || fail "the valid run did not end normally"
[[ $(od -An -tx1 Crash.pmr | tr -d ' \n') == efbbbf ]] || fail "a normal end left a trace"
for line in "Parser-INITIALIZE - Start" "Parser-INITALIZE - End" "Crash-RunAll - Start" \
    "Parser-TParser.Parse - Start" "Parser-TParser.Check - Start" "Parser-TParser.Check - End"; do
  grep -qx -- "$line" trace.out || { cat trace.out; fail "trace line '$line' missing"; }
done

"$cli" clean --yes Crash.dpr > clean.log || { cat clean.log; fail "clean exit $?"; }
expect_sources_as_original "$project"/*.dpr "$project"/*.pas
expect_nothing_of_ours_left Brevantu.pas

cd demo
"$cli" postmortem --yes --threads --local-procedures Demo.dpr > pm.log || { cat pm.log; fail "demo postmortem exit $?"; }
grep -q "PomoEnter" Shapes.pas && grep -q "{\$IFDEF PROFILE}" shapes.inc || fail "the demo not instrumented"
build "the demo" Demo.dpr
./Demo > demo.out || fail "Demo exit $?"
grep -q "== Done ==" demo.out || fail "the demo did not run to its end"
[[ $(od -An -tx1 Demo.pmr | tr -d ' \n') == efbbbf ]] || fail "a normal end of the demo left a trace"
"$cli" clean --yes Demo.dpr > clean.log || { cat clean.log; fail "demo clean exit $?"; }
for f in "$demo"/*.dpr "$demo"/*.pas "$demo"/*.inc; do
  cmp -s "$f" "$(basename "$f")" || fail "demo $(basename "$f") differs after cleaning"
done
echo "post-mortem road: OK"

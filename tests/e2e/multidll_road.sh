#!/usr/bin/env bash
# A program and two libraries of one directory measured as one project: the
# program is bound to MathLib at load time (so the library's interface unit
# starts first) and loads TextLib while it runs, once unloading it again and
# once keeping it to the end (it is finalized after the runtime). One run
# with --multi-dll instruments all three; each is built with PROFILE; the
# program's result files must hold every routine of all three modules with
# exact calls and the callers across the module boundaries, in one
# measurement. Then clean gives every source back as it was (CR LF line
# ends aside).
# Usage: multidll_road.sh KORVANTIS_CLI PROJECT_DIR WORK_DIR
set -euo pipefail
cli=$1 project=$2 work=$3
# Without fpc this road fails, unless KORVANTIS_ALLOW_NO_FPC=1 lets it be skipped.
command -v fpc >/dev/null 2>&1 || { echo "fpc is not installed"; [ "${KORVANTIS_ALLOW_NO_FPC:-}" = 1 ] && exit 77; exit 1; }
source "$(dirname "$0")/road_checks.sh"

rm -rf "$work" && mkdir -p "$work" && cp -r "$project"/. "$work"/
cd "$work"

"$cli" profile --yes --multi-dll App.dpr > profile.log 2>&1 || { cat profile.log; fail "profile exit $?"; }
grep -q "^MULTIDLL=1" profile.ini || fail "MULTIDLL not written"
# The selected program first, then the libraries, then the units.
grep -- "^   --- " profile.log > files.log
printf '   --- %s\n' App.dpr MathLib.dpr TextLib.dpr AppWork.pas LibWork.pas | cmp -s - files.log ||
  { cat profile.log; fail "files not processed in the expected order"; }
for f in App.dpr MathLib.dpr TextLib.dpr AppWork.pas LibWork.pas; do
  grep -q "ProfEnter" "$f" || fail "$f has no probes"
done

# The program finds MathLib beside itself.
mkdir -p units
build() {
  fpc -Mdelphi -dPROFILE -FUunits "$@" > fpc.log 2>&1 || { cat fpc.log; fail "fpc ${*: -1}"; }
}
build MathLib.dpr
build TextLib.dpr
build -Fl. '-k-rpath=$ORIGIN' App.dpr
[[ -f libMathLib.so && -f libTextLib.so ]] || fail "libraries not built"

./App > app.out 2> app.err || { cat app.err; fail "App exit $?"; }
printf '%s\n' "sum of squares: 338350" "sum of squares: 338350" "sum of squares: 338350" \
  "applied: 56" "vowels: 7" "vowels: 5" "local: 20" | cmp -s - app.out || { cat app.out; fail "App output"; }
[[ ! -s app.err ]] || { cat app.err; fail "App wrote to stderr"; }
for ext in txt tx2 tx3 nev; do [[ -s App.$ext ]] || fail "App.$ext missing"; done
# One measurement: one run, written once, and no result files of a library.
[[ $(wc -l < App.tx2) == 1 ]] || { cat App.tx2; fail "not exactly one run in App.tx2"; }
grep -q "^1;" App.tx2 || fail "App.tx2 does not hold run 1"
if compgen -G "lib*.tx*" > /dev/null; then fail "a library wrote result files of its own"; fi

# Routine, calls and callers (routine*calls, by name), from App.txt and the
# names of proflst.asc.
awk -F';' '
  NR == FNR { split($1, a, ","); num = a[1]; sub(/^\+/, "", num); names[num] = a[2]; next }
  {
    n = $17; line = $2 "-" $4 " " $6
    callers = ""
    for (k = 0; k < n; k++) callers = callers " " names[$(18 + 3 * k)] "*" $(19 + 3 * k)
    print line (n == 0 ? " -" : callers)
  }' proflst.asc App.txt | sort > measured.txt
cat > expected.txt <<'EOF'
App-RunLibrary 1 -
App-RunPlugin 2 -
AppWork-RunLocal 1 -
AppWork-Twice 11 MathLib-ApplyTimes*7 AppWork-RunLocal*4
LibWork-Square 300 MathLib-SumOfSquares*300
MathLib-ApplyTimes 1 App-RunLibrary*1
MathLib-SumOfSquares 3 App-RunLibrary*3
TextLib-CountVowels 2 App-RunPlugin*2
TextLib-IsVowel 28 TextLib-CountVowels*28
EOF
# Callers are listed by time: compare them as sets.
norm() { while read -r name calls rest; do
  echo "$name $calls $(tr ' ' '\n' <<< "$rest" | sort | tr '\n' ' ')"; done < "$1"; }
diff <(norm expected.txt) <(norm measured.txt) || fail "measured routines, calls or callers differ"
grep -q "MathLib.dpr" App.tx3 && grep -q "TextLib.dpr" App.tx3 || fail "App.tx3 does not name the libraries"
if grep -qE "^(App|AppWork|MathLib|LibWork|TextLib);" App.nev; then
  cat App.nev; fail "a called routine is listed as never called"
fi

"$cli" report App.txt > report.out || fail "report exit $?"
for name in RunPlugin SumOfSquares IsVowel; do
  grep -q "$name" report.out || fail "report does not rank $name"
done

# Without --multi-dll: clean takes it from the run options the profiling run wrote.
"$cli" clean --yes App.dpr > clean.log 2>&1 || { cat clean.log; fail "clean exit $?"; }
grep -q -- "--multi-dll as in the last instrumenting run" clean.log || { cat clean.log; fail "clean did not take --multi-dll over"; }
expect_sources_as_original "$project"/*.dpr "$project"/*.pas
expect_nothing_of_ours_left
echo "multidll road: OK"

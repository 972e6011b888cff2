#!/usr/bin/env bash
# The Lazarus example on both roads: profiled through its .lpi (then built,
# run and cleaned by hand), and with `run` in one go; then `run` on a build
# error, a crashing program and Ctrl+C in the middle. After each, every source
# is as it was, byte for byte.
# Usage: lazarus_road.sh KORVANTIS_CLI EXAMPLE_DIR WORK_DIR
set -euo pipefail
cli=$1 example=$2 work=$3
command -v fpc >/dev/null 2>&1 || { echo "fpc is not installed"; exit 77; }
source "$(dirname "$0")/road_checks.sh"
# lazbuild keeps its settings, and run its compiler script, in the home directory.
export HOME=$work/home XDG_CACHE_HOME=$work/home/.cache
rm -rf "$HOME" && mkdir -p "$HOME"

sources=(inventory.lpr inventory.lpi src/stock.pp src/pricing.pp src/restocker.pp inc/banner.inc)

# A fresh copy of the example in $work/$1, with a snapshot of its sources.
fresh_copy() {
  rm -rf "$work/$1" && mkdir -p "$work/$1" && cp -r "$example"/. "$work/$1"/
  cd "$work/$1"
  mkdir -p ../"$1".orig && for f in "${sources[@]}"; do mkdir -p "../$1.orig/$(dirname "$f")"; cp "$f" "../$1.orig/$f"; done
}
expect_sources_back() {
  local f
  for f in "${sources[@]}"; do
    cmp -s "../$1.orig/$f" "$f" || {
      diff "../$1.orig/$f" "$f" || true
      fail "$1: $f differs from the original"
    }
  done
  for f in Mevlor.pas MevlorBody.inc MevlorDialogs.inc bin/libquelmar64.so bin/libdorvanic64.so; do
    [[ ! -e $f ]] || fail "$1: $f left after cleaning"
  done
  if compgen -G "*_SAV" > /dev/null || compgen -G "src/*_SAV" > /dev/null; then fail "$1: backup files left"; fi
}
# Calls (field 6) of a routine in the program's results.
calls() { awk -F';' -v u="$1" -v c="$2" -v m="$3" '$2==u && $3==c && $4==m {print $6; exit}' bin/inventory.txt; }
expect_exact_counts() {
  [[ $(calls inventory --- FillShelf) == 1 ]] || fail "$1: FillShelf calls $(calls inventory --- FillShelf)"
  [[ $(calls pricing --- PriceOf) == 200 ]] || fail "$1: PriceOf calls $(calls pricing --- PriceOf)"
  [[ $(calls pricing --- Discount) == 200 ]] || fail "$1: Discount calls $(calls pricing --- Discount)"
  [[ $(calls restocker TRestocker Execute) == 1 ]] || fail "$1: Execute calls"
  [[ $(calls restocker TRestocker RestockOne) == 300 ]] || fail "$1: RestockOne calls (the thread)"
  # Generic methods and their specialisation.
  [[ $(calls stock TBag Put) == 200 ]] || fail "$1: TBag.Put calls $(calls stock TBag Put)"
  [[ $(calls stock TBag GetCount) == 2 ]] || fail "$1: TBag.GetCount calls"
  [[ $(calls stock TItemBag QuantityAt) == 200 ]] || fail "$1: QuantityAt calls"
}

# 1. profile and clean through the .lpi; the build as Lazarus would run it.
fresh_copy lpi
"$cli" profile --yes --threads inventory.lpi > profile.log 2>&1 || { cat profile.log; fail "profile exit"; }
grep -qE "^ 11  methods instrumented !$" profile.log || { cat profile.log; fail "not 11 methods"; }
grep -q "dproj" profile.log && fail "Delphi advice given to a Lazarus project"
grep -q "{\$IFDEF PROFILE}" src/stock.pp || fail ".pp unit not instrumented"
grep -q "{\$IFDEF PROFILE}" inc/banner.inc || fail "include file of IncludeFiles not instrumented"
[[ -f bin/libquelmar64.so && -f bin/proflst.asc ]] || fail "runtime not in the target's directory"
mkdir -p lib/x
fpc -Mobjfpc -dPROFILE -dUseCThreads -Sa -Cr -Fusrc -Fiinc -FUlib/x -obin/inventory inventory.lpr > fpc.log 2>&1 ||
  { cat fpc.log; fail "fpc"; }
./bin/inventory > run.out || fail "inventory exit $?"
expect_exact_counts lpi
"$cli" clean --yes inventory.lpi > clean.log 2>&1 || { cat clean.log; fail "clean exit"; }
expect_sources_back lpi

# A PATH without lazbuild, so that fpc builds even where Lazarus is installed.
nolazbuild=$work/path-without-lazbuild
rm -rf "$nolazbuild" && mkdir -p "$nolazbuild"
IFS=: read -ra path_dirs <<< "$PATH"
for d in "${path_dirs[@]}"; do
  for f in "$d"/*; do
    [[ -x $f && ! -d $f && ${f##*/} != lazbuild && ! -e $nolazbuild/${f##*/} ]] && ln -s "$f" "$nolazbuild/"
  done
done 2>/dev/null || true

# 2. run: the whole road in one command, the program's output and arguments passed.
fresh_copy run
PATH=$nolazbuild "$cli" run --yes --threads --page max-calls inventory.lpi -- one two > run.out 2> run.err ||
  { cat run.err; fail "run exit $?"; }
grep -qE "^korvantis-cli run: Building with -dPROFILE [0-9.]+ s \(fpc\)$" run.err || fail "run: fpc not named"
grep -q "^restocked: 300$" run.out || fail "run: program output missing"
grep -q "RestockOne" run.out || fail "run: no report"
for phase in "Instrumenting the sources" "Building with -dPROFILE" "Running the program" "Giving the sources back"; do
  grep -qE "^korvantis-cli run: $phase [0-9]+\.[0-9]+ s" run.err || fail "run: no progress line for $phase"
done
expect_exact_counts run
expect_sources_back run
[[ ! -e lib/x86_64-linux/Mevlor.ppu ]] || fail "run: the interface unit's compiled files left"

# 2a. run with lazbuild, where it is installed: the .lpi's build mode, the
# program where Target/Filename says, the .lpi and its session untouched.
if command -v lazbuild > /dev/null 2>&1; then
  fresh_copy lazbuild
  "$cli" run --yes --threads --config Release inventory.lpi -- one \
    > run.out 2> run.err || { cat run.err; fail "lazbuild: run exit $?"; }
  grep -qE "^korvantis-cli run: Building with -dPROFILE [0-9.]+ s \(lazbuild\)$" run.err ||
    { cat run.err; fail "lazbuild: not built with lazbuild"; }
  grep -q "^restocked: 300$" run.out || fail "lazbuild: program output missing"
  [[ -x bin/inventory ]] || fail "lazbuild: the program is not at the .lpi's Target/Filename"
  # The Release mode's own unit directory: the build mode reached lazbuild.
  [[ -d lib/x86_64-linux-release ]] || fail "lazbuild: not the Release mode's unit directory"
  [[ ! -e lib/x86_64-linux-release/Mevlor.ppu ]] || fail "lazbuild: the interface unit's compiled files left"
  [[ ! -e inventory.lps ]] || fail "lazbuild: a session file written into the project"
  expect_exact_counts lazbuild
  expect_sources_back lazbuild
elif [[ ${KORVANTIS_ALLOW_NO_LAZBUILD:-} == 1 ]]; then
  echo "lazbuild is not installed: its road is not tried (KORVANTIS_ALLOW_NO_LAZBUILD=1)"
else
  fail "lazbuild is not installed (scripts/setup.sh installs it; KORVANTIS_ALLOW_NO_LAZBUILD=1 leaves its road out)"
fi

# 2b. The same program without a project file: a plain .pp program, its
# directories, symbols, mode and output directory on the command line.
fresh_copy plain
rm inventory.lpi ../plain.orig/inventory.lpi
mv inventory.lpr inventory.pp && mv ../plain.orig/inventory.lpr ../plain.orig/inventory.pp
sources=(inventory.pp src/stock.pp src/pricing.pp src/restocker.pp inc/banner.inc)
"$cli" run --yes --threads --unit-path src --include-path inc --define UseCThreads --mode objfpc \
  --output-dir out inventory.pp > run.out 2> run.err || { cat run.err; fail "plain: run exit $?"; }
grep -q "^restocked: 300$" run.out || fail "plain: program output missing"
grep -q "dproj" run.err && fail "plain: Delphi advice given to a Free Pascal program"
[[ -x out/inventory ]] || fail "plain: the program is not in --output-dir"
[[ $(awk -F';' '$2=="inventory" && $4=="FillShelf" {print $6; exit}' out/inventory.txt) == 1 ]] ||
  fail "plain: FillShelf not counted once"
expect_sources_back plain
sources=(inventory.lpr inventory.lpi src/stock.pp src/pricing.pp src/restocker.pp inc/banner.inc)

# 3. A build error: the sources still come back.
fresh_copy builderror
sed -i 's/Result := Quantity \* UnitPrice/Result := Quantity * UnknownPrice/' src/pricing.pp
cp src/pricing.pp ../builderror.orig/src/pricing.pp
set +e
"$cli" run --yes inventory.lpi > run.out 2> run.err
code=$?
set -e
[[ $code == 2 ]] || { cat run.err; fail "build error: exit $code, not 2"; }
grep -q "The build failed" run.err || fail "build error: not reported"
grep -q "UnknownPrice" run.err || fail "build error: the compiler's message not shown"
expect_sources_back builderror

# 4. A crashing program: its exit code passes through, the sources come back.
fresh_copy crash
sed -i "s/^  ShowBanner('inventory');/  ShowBanner('inventory');\n  if ParamStr(1) = 'crash' then PInteger(nil)^ := 1;/" inventory.lpr
cp inventory.lpr ../crash.orig/inventory.lpr
set +e
"$cli" run --yes inventory.lpi -- crash > run.out 2> run.err
code=$?
set -e
[[ $code != 0 && $code != 2 ]] || { cat run.err; fail "crash: exit $code"; }
grep -q "Giving the sources back" run.err || fail "crash: no cleaning"
expect_sources_back crash

# 5. Ctrl+C while the program runs: it gets the signal, then the sources come back.
fresh_copy interrupt
sed -i "s/^  ShowBanner('inventory');/  ShowBanner('inventory');\n  if ParamStr(1) = 'wait' then begin Flush(Output); Sleep(60000); end;/" inventory.lpr
cp inventory.lpr ../interrupt.orig/inventory.lpr
"$cli" run --yes inventory.lpi -- wait > run.out 2> run.err &
pid=$!
for _ in $(seq 1 600); do grep -q "== inventory ==" run.out 2>/dev/null && break; sleep 0.1; done
grep -q "== inventory ==" run.out || { kill -TERM $pid; wait $pid || true; cat run.err; fail "interrupt: program did not start"; }
kill -INT $pid
set +e
wait $pid
code=$?
set -e
[[ $code == 130 ]] || { cat run.err; fail "interrupt: exit $code, not 130"; }
grep -q "Giving the sources back" run.err || fail "interrupt: no cleaning"
expect_sources_back interrupt
echo "lazarus road: OK"

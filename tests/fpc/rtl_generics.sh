#!/usr/bin/env bash
# Generic code of Free Pascal's own rtl-generics package, instrumented on a
# copy: its test runner, built with PROFILE and run measured, passes all its
# tests, and generic methods are named with their whole type parameter lists
# in the procedure list and in the report.
# Usage: rtl_generics.sh KORVANTIS_CLI WORK_DIR RUNTIME_LIBRARY CALIBRATION_LIBRARY
set -euo pipefail
cli=$1 work=$2
runtime_libraries=("${@:3}")
command -v fpc >/dev/null 2>&1 || { echo "fpc is not installed"; exit 77; }
package=/usr/share/fpcsrc/$(fpc -iV)/packages/rtl-generics
[ -d "$package/src" ] || { echo "no rtl-generics sources in $package (install fpc-source)"; exit 77; }
pascal=$(dirname "$cli")
fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$work" && mkdir -p "$work/out/units"
cp -r "$package/src" "$package/tests" "$work/"
cd "$work"
"$cli" instrument-file src/*.pas tests/*.pas --list out/proflst.asc --include-dir src/inc >instrument.log 2>&1 ||
  { cat instrument.log; fail "instrument-file"; }
grep -q "Mevlor_ProfEnter" src/generics.collections.pas || fail "generic code not probed"

(cd tests && fpc -vw0 -dPROFILE "-Fu$pascal" -Fu../src -Fi../src/inc -FU../out/units -FE../out \
  testrunner.rtlgenerics.pp >../fpc.log 2>&1) || { grep -i "error\|fatal" fpc.log | head -20; fail "fpc"; }
cp "${runtime_libraries[@]}" out/
(cd out && ./testrunner.rtlgenerics --all --format=plain >../tests.out 2>&1) || { tail -20 tests.out; fail "tests exit $?"; }
grep -q "^Number of run tests: 104$" tests.out || { tail -5 tests.out; fail "not all tests ran"; }
grep -q "^Number of errors: *0$" tests.out || fail "tests with errors"
grep -q "^Number of failures: *0$" tests.out || fail "tests failed"

grep -q "^[0-9]*,Generics.Collections-TAVLTreeNode<TREE_CONSTRAINTS, TTree>.Successor;" out/proflst.asc ||
  fail "TAVLTreeNode<TREE_CONSTRAINTS, TTree>.Successor not in proflst.asc"
results=out/testrunner.txt
[ -s "$results" ] || fail "no results"
grep -q ";Generics.Collections;TAVLTreeNode<TREE_CONSTRAINTS, TTree>;GetCount;" "$results" ||
  fail "TAVLTreeNode<TREE_CONSTRAINTS, TTree>.GetCount not measured"
"$cli" report "$results" >report.out 2>&1 || fail "report"
grep -q "TAVLTreeNode<TREE_CONSTRAINTS, TTree> *GetCount" report.out || fail "report does not name the generic method"
echo "rtl-generics: instrumented, built with PROFILE, all tests pass"

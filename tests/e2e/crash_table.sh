#!/usr/bin/env bash
# The crash table: a profiling run and a cleaning run are killed (SIGKILL, at
# the numbered fault points of a test build) after each step of their
# rewrites in turn: of the program, of a unit, of an include file in a
# subdirectory, of an include file outside the project directory with an
# unusual extension, of proflst.asc (60,000 lines with activation marks) and
# of profile.ini. From every killed state, the next profile and, on its own,
# the next clean put the project right: after clean every source has its
# original bytes, proflst.asc is the old or a complete new list, and no
# backup, temporary, journal or lock is left.
# Usage: crash_table.sh KORVANTIS_CLI WORK_DIR
set -euo pipefail
cli=$1 work=$2
fail() { echo "FAILED: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work/orig/proj/sub" "$work/orig/shared"
cd "$work"
printf 'program Demo;\r\n\r\nuses\r\n  Shapes;\r\n\r\nbegin\r\n  WriteLn(Area(2, 3));\r\nend.\r\n' \
  > orig/proj/Demo.dpr
printf 'unit Shapes;\r\n\r\ninterface\r\n\r\nfunction Area(W, H: Integer): Integer;\r\n\r\nimplementation\r\n\r\n{$I sub/inner.inc}\r\n{$I ../shared/extern.pasinc}\r\n\r\nfunction Area(W, H: Integer): Integer;\r\nbegin\r\n  Result := Twice(Perimeter(W, H)) + W * H;\r\nend;\r\n\r\nend.\r\n' \
  > orig/proj/Shapes.pas
printf 'function Perimeter(W, H: Integer): Integer;\r\nbegin\r\n  Result := 2 * (W + H);\r\nend;\r\n' \
  > orig/proj/sub/inner.inc
printf 'function Twice(X: Integer): Integer;\r\nbegin\r\n  Result := X * 2;\r\nend;\r\n' \
  > orig/shared/extern.pasinc
# The user's list: activation marks on a routine of the project and on
# every thousandth of 60,000 routines of other builds.
awk 'BEGIN {
  printf "1,Mevlor-Application.Process/HandleMessages;/x/Mevlor.pas;357\r\n"
  printf "+2,Shapes-Area;/x/Shapes.pas;12\r\n"
  for (i = 3; i <= 60000; i++) printf "%s%d,Other%05d-Routine;/x/Other.pas;%d\r\n", (i % 1000 == 0 ? "+" : ""), i, i, i
}' > orig/proj/proflst.asc
sources=(proj/Demo.dpr proj/Shapes.pas proj/sub/inner.inc shared/extern.pasinc)

# fresh: the original project in w/.
fresh() { rm -rf w && cp -a orig w; }
# run ARGS...: korvantis-cli on w/, output to run.log; sets rc.
run() { set +e; "$cli" "$@" w/proj/Demo.dpr > run.log 2>&1; rc=$?; set -e; }
killed_at() {
  local n=$1
  shift
  set +e; KORVANTIS_FAULT_AT=$n "$cli" "$@" w/proj/Demo.dpr > run.log 2>&1; rc=$?; set -e
}

expect_nothing_left() {
  local left
  left=$(find w \( -name '*_SAV' -o -name '*.kvtmp*' -o -name 'korvantis.journal' -o -name 'korvantis.lock' \
                   -o -name 'R$R$R$*' \) -print)
  [[ -z $left ]] || { cat run.log; fail "$1: left behind: $left"; }
}
expect_original_sources() {
  local f
  for f in "${sources[@]}"; do cmp -s "orig/$f" "w/$f" || { cat run.log; fail "$1: $f is not as it was"; }; done
}
# proflst.asc is the user's whole old list or a whole new one that kept the mark.
expect_whole_list() {
  cmp -s orig/proj/proflst.asc w/proj/proflst.asc && return
  head -c 9 w/proj/proflst.asc | grep -q '^1,Mevlor-' || fail "$1: proflst.asc is neither old nor new"
  grep -q '^+[0-9]*,Shapes-Area;' w/proj/proflst.asc || fail "$1: the activation mark was lost"
}

# The steps of each run, as the test build names them.
fresh
set +e; KORVANTIS_FAULT_LIST=1 "$cli" profile --yes w/proj/Demo.dpr > run.log 2>&1; rc=$?; set -e
((rc <= 1)) || { cat run.log; fail "the profiling run ended with $rc"; }
profile_steps=$(grep -c '^fault point ' run.log) || true
renames=$(grep -c ': renamed to the backup name$' run.log) || true
((renames == 4)) || { cat run.log; fail "expected 4 files renamed to their backups, saw $renames"; }
grep -q '^+[0-9]*,Shapes-Area;' w/proj/proflst.asc || fail "the activation mark was not carried over"

# table CASE_NAME SETUP COMMAND...: for every step n of COMMAND (after SETUP),
# kill it there, then put right by profile (+ clean) and, afresh, by clean.
table() {
  local name=$1 setup=$2 n
  cases=0
  shift 2
  for ((n = 1; ; n++)); do
    fresh && $setup
    killed_at "$n" "$@"
    if ((rc != 137)); then
      ((rc <= 1)) || { cat run.log; fail "$name: the run not killed ended with $rc"; }
      break
    fi
    step=$(grep '^fault point ' run.log | tail -1)
    run profile --yes
    ((rc <= 1)) || { cat run.log; fail "$name, $step: the next profile ended with $rc"; }
    expect_nothing_left "$name, $step, profile"
    grep -q '^+[0-9]*,Shapes-Area;' w/proj/proflst.asc || fail "$name, $step: the mark was lost"
    run clean
    ((rc <= 1)) || { cat run.log; fail "$name, $step: clean after profile ended with $rc"; }
    expect_original_sources "$name, $step, profile + clean"
    expect_nothing_left "$name, $step, profile + clean"

    fresh && $setup
    killed_at "$n" "$@"
    ((rc == 137)) || fail "$name, $step: the same step did not come again"
    run clean
    ((rc <= 1)) || { cat run.log; fail "$name, $step: the next clean ended with $rc"; }
    expect_original_sources "$name, $step, clean"
    expect_nothing_left "$name, $step, clean"
    expect_whole_list "$name, $step"
    cases=$((cases + 1))
  done
  echo "$name: $cases steps killed and recovered"
  ((cases > 10)) || fail "$name: only $cases steps"
}

nothing() { :; }
instrumented() {
  run profile --yes
  ((rc <= 1)) || { cat run.log; fail "profile before cleaning ended with $rc"; }
}
table "profiling run" nothing profile --yes
((cases == profile_steps)) || fail "$cases of $profile_steps steps of the profiling run were killed"
table "cleaning run" instrumented clean
echo "crash table: OK"

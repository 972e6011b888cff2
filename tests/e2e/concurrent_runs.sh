#!/usr/bin/env bash
# Two runs on one project at once: the second says who holds the project and
# ends with exit code 3 without touching anything; the first's result is
# correct (every routine numbered once, every unit instrumented, clean gives
# every file back).
# Usage: concurrent_runs.sh KORVANTIS_CLI WORK_DIR
set -euo pipefail
cli=$1 work=$2
source "$(dirname "$0")/big_project.sh"
big_project "$work" 300

"$cli" profile --yes proj/Big.dpr > first.log 2>&1 &
first=$!
# Once the first run holds the lock and is rewriting units, it is held still
# (SIGSTOP, so the overlap does not depend on timing) while two more start.
wait_for_unit proj/U0002.pas "$first"
kill -STOP "$first"
set +e
"$cli" profile --yes proj/Big.dpr > second.log 2>&1
second_rc=$?
"$cli" clean proj/Big.dpr > third.log 2>&1
third_rc=$?
kill -CONT "$first"
wait "$first"
first_rc=$?
set -e
kill -0 "$first" 2>/dev/null && fail "the first run is still going"
((second_rc == 3)) || { cat second.log; fail "the second run ended with $second_rc, not 3"; }
grep -q "^\*\*\* Another run is working on this project: process $first (profile) since " second.log ||
  { cat second.log; fail "the second run did not name the first"; }
((third_rc == 3)) || { cat third.log; fail "clean during the run ended with $third_rc, not 3"; }
((first_rc == 0)) || { tail first.log; fail "the first run ended with $first_rc"; }

# The first run's result: every unit instrumented, numbers unique.
for f in orig/*; do
  head -c 60 "proj/$(basename "$f")" | grep -q "IFDEF PROFILE" || fail "$(basename "$f") not instrumented"
done
entries=$(wc -l < proj/proflst.asc)
((entries == 300 * 21 + 1)) || fail "proflst.asc has $entries entries, not $((300 * 21 + 1))"
duplicates=$(cut -d, -f1 proj/proflst.asc | sort | uniq -d | wc -l)
((duplicates == 0)) || fail "$duplicates routine numbers given twice"
[[ ! -e proj/korvantis.lock ]] || fail "the lock file was left"
clean_gives_everything_back "after the runs"
echo "concurrent runs: OK"

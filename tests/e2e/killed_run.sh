#!/usr/bin/env bash
# A profiling run really killed (SIGKILL) in the middle of a large project:
# every unit is afterwards complete (instrumented or as it was) or held in its
# _SAV backup, which the run's journal names; the next run puts it right and
# instruments everything, and clean gives every file back byte for byte.
# Usage: killed_run.sh KORVANTIS_CLI WORK_DIR
set -euo pipefail
cli=$1 work=$2
fail() { echo "FAILED: $*" >&2; exit 1; }
source "$(dirname "$0")/big_project.sh"

rm -rf "$work" && mkdir -p "$work/orig"
cd "$work"
make_big_project proj 600
cp proj/*.pas proj/Big.dpr orig/

"$cli" profile --yes proj/Big.dpr > run1.log 2>&1 &
pid=$!
# Kill it once it has rewritten a few units, well before the end.
for ((t = 0; t < 2000; t++)); do
  if grep -qs "IFDEF PROFILE" proj/U0005.pas; then break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.005
done
kill -KILL "$pid" 2>/dev/null || fail "the run ended before it could be killed"
wait "$pid" 2>/dev/null || true

[[ -f proj/korvantis.journal ]] || fail "the killed run left no journal"
instrumented=0
for f in orig/*; do
  name=$(basename "$f")
  if [[ -e proj/${name}_SAV ]]; then
    cmp -s "$f" "proj/${name}_SAV" || fail "$name: the backup differs from the original"
    grep -q " proj/$name\$\|/proj/$name\$" proj/korvantis.journal || fail "$name: its backup is not in the journal"
  elif cmp -s "$f" "proj/$name"; then
    :
  else
    [[ -f proj/$name ]] || fail "$name lost"
    head -c 60 "proj/$name" | grep -q "IFDEF PROFILE" || fail "$name changed but not instrumented"
    tail -c 7 "proj/$name" | grep -q "end\." || fail "$name cut short"
    instrumented=$((instrumented + 1))
  fi
done
((instrumented > 0)) || fail "nothing was instrumented before the kill"
echo "killed after $instrumented units"

set +e
"$cli" profile --yes proj/Big.dpr > run2.log 2>&1
rc=$?
set -e
((rc <= 1)) || { tail run2.log; fail "the next run ended with $rc"; }
compgen -G "proj/*_SAV" > /dev/null && fail "backups left after the next run"
compgen -G "proj/*.kvtmp*" > /dev/null && fail "temporaries left after the next run"
[[ ! -e proj/korvantis.journal ]] || fail "journal left after the next run"
for f in orig/*; do
  head -c 60 "proj/$(basename "$f")" | grep -q "IFDEF PROFILE" || fail "$(basename "$f") not instrumented by the next run"
done
"$cli" clean proj/Big.dpr > clean.log 2>&1 || { tail clean.log; fail "clean ended with $?"; }
for f in orig/*; do cmp -s "$f" "proj/$(basename "$f")" || fail "$(basename "$f") differs after clean"; done
echo "killed run: OK"

#!/usr/bin/env bash
# A profiling run really killed (SIGKILL) in the middle of a large project:
# every unit is afterwards complete (instrumented or as it was), and where its
# _SAV backup is still there, that holds the original and the run's journal
# names it; the next run puts it right and instruments everything, and clean
# gives every file back byte for byte.
# Usage: killed_run.sh KORVANTIS_CLI WORK_DIR
set -euo pipefail
cli=$1 work=$2
source "$(dirname "$0")/big_project.sh"
big_project "$work" 600

"$cli" profile --yes proj/Big.dpr > run1.log 2>&1 &
pid=$!
# Kill it once it has rewritten a few units, well before the end.
wait_for_unit proj/U0005.pas "$pid"
kill -KILL "$pid" 2>/dev/null || fail "the run ended before it could be killed"
wait "$pid" 2>/dev/null || true

[[ -f proj/korvantis.journal ]] || fail "the killed run left no journal"
instrumented=0
for f in orig/*; do
  name=$(basename "$f")
  if [[ -e proj/${name}_SAV ]]; then
    cmp -s "$f" "proj/${name}_SAV" || fail "$name: the backup differs from the original"
    grep -q " proj/$name\$\|/proj/$name\$" proj/korvantis.journal || fail "$name: its backup is not in the journal"
  fi
  if [[ ! -e proj/$name ]]; then
    [[ -e proj/${name}_SAV ]] || fail "$name lost"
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
clean_gives_everything_back "after the kill"

# A reader that goes away (| head) and Ctrl-C stop the run between files:
# nothing is left half done, and clean gives everything back.
set +e
"$cli" profile --yes proj/Big.dpr | head -1 > /dev/null
piped_rc=${PIPESTATUS[0]}
set -e
((piped_rc == 2)) || fail "the run into a closed pipe ended with $piped_rc, not 2 (stopped)"
compgen -G "proj/*_SAV" > /dev/null && fail "backups left after a closed pipe"
[[ ! -e proj/korvantis.journal && ! -e proj/korvantis.lock ]] || fail "journal or lock left after a closed pipe"
clean_gives_everything_back "after a closed pipe"
"$cli" profile --yes proj/Big.dpr > interrupted.log 2>&1 &
pid=$!
wait_for_unit proj/U0003.pas "$pid"
kill -INT "$pid"
set +e
wait "$pid"
interrupted_rc=$?
set -e
((interrupted_rc == 2)) || { tail interrupted.log; fail "the interrupted run ended with $interrupted_rc, not 2"; }
grep -q '^\*\*\* Aborted by the user$' interrupted.log || { tail interrupted.log; fail "no abort reported"; }
compgen -G "proj/*_SAV" > /dev/null && fail "backups left after a stop"
compgen -G "proj/*.kvtmp*" > /dev/null && fail "temporaries left after a stop"
[[ ! -e proj/korvantis.journal && ! -e proj/korvantis.lock ]] || fail "journal or lock left after a stop"
clean_gives_everything_back "after Ctrl-C"
echo "killed run: OK"

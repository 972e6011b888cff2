#!/usr/bin/env bash
# A profiling run killed (SIGKILL) in the middle of a large project: every
# unit is afterwards complete (instrumented or as it was) or recoverable from
# its _SAV backup, and the next run says what it found.
# Usage: killed_run.sh KORVANTIS_CLI WORK_DIR
set -euo pipefail
cli=$1 work=$2
fail() { echo "FAILED: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work/proj" "$work/orig"
cd "$work"
units=600
{
  printf 'program Big;\r\nuses\r\n  SysUtils'
  for ((i = 1; i <= units; i++)); do printf ',\r\n  U%04d' "$i"; done
  printf ';\r\nbegin\r\nend.\r\n'
} > proj/Big.dpr
body=
for ((r = 1; r <= 20; r++)); do
  body+=$(printf 'procedure R%d;\r\nvar X: Integer;\r\nbegin\r\n  X := %d;\r\n  if X > 0 then\r\n    X := X - 1;\r\nend;\r\n_' "$r" "$r")
  body=${body%_}
done
for ((i = 1; i <= units; i++)); do
  printf -v name 'U%04d' "$i"
  printf 'unit %s;\r\ninterface\r\nprocedure A%d;\r\nimplementation\r\n%sprocedure A%d;\r\nbegin\r\n  R1;\r\nend;\r\nend.\r\n' \
    "$name" "$i" "$body" "$i" > "proj/$name.pas"
done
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

instrumented=0 saved=0 new_file_complete=0
for f in orig/*; do
  name=$(basename "$f")
  if [[ -e proj/${name}_SAV ]]; then
    cmp -s "$f" "proj/${name}_SAV" || fail "$name: the backup differs from the original"
    saved=$((saved + 1))
    first_saved=$name
    [[ -e proj/$name ]] && new_file_complete=1 || new_file_complete=0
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
echo "killed after $instrumented units, $saved backup(s) left"

set +e
"$cli" profile --yes proj/Big.dpr > run2.log 2>&1
rc=$?
set -e
if ((saved > 0 && !new_file_complete)); then
  # Killed between the rename and the new file: the backup is put back.
  ((rc == 1)) || { cat run2.log; fail "the next run ended with $rc, not 1"; }
  grep -q "^Restored .*/$first_saved from its backup" run2.log || { cat run2.log; fail "no restore of $first_saved reported"; }
  [[ ! -e proj/${first_saved}_SAV ]] || fail "backup of $first_saved still there"
  head -c 60 "proj/$first_saved" | grep -q "IFDEF PROFILE" || fail "$first_saved not instrumented after the restore"
elif ((saved > 0)); then
  # Killed after the new file was complete: the user chooses.
  ((rc == 2)) || fail "the next run ended with $rc, not 2"
  grep -q "^\*\*\* Error at renaming of $first_saved$" run2.log || { cat run2.log; fail "the next run did not name $first_saved"; }
  cmp -s "orig/$first_saved" "proj/${first_saved}_SAV" || fail "the next run touched the backup"
else
  ((rc == 0)) || { tail run2.log; fail "the next run ended with $rc"; }
fi
echo "killed run: OK"

# A large project for the runs that are killed, stopped or overlapped while
# they work on it. Sourced, not run; needs $cli.

fail() { echo "FAILED: $*" >&2; exit 1; }

# big_project WORK_DIR UNITS: in a fresh WORK_DIR (made the current directory)
# a program proj/Big.dpr using UNITS units of 21 routines each, and a copy of
# every source in orig/.
big_project() {
  local work=$1 units=$2 body= r i name
  rm -rf "$work" && mkdir -p "$work/proj" "$work/orig"
  cd "$work"
  {
    printf 'program Big;\r\nuses\r\n  SysUtils'
    for ((i = 1; i <= units; i++)); do printf ',\r\n  U%04d' "$i"; done
    printf ';\r\nbegin\r\nend.\r\n'
  } > proj/Big.dpr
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
}

# wait_for_unit FILE PID: until the run PID has instrumented FILE.
wait_for_unit() {
  local t
  for ((t = 0; t < 4000; t++)); do
    grep -qs "IFDEF PROFILE" "$1" && return
    kill -0 "$2" 2>/dev/null || fail "the run ended before it reached $1"
    sleep 0.002
  done
  fail "the run did not reach $1"
}

# clean_gives_everything_back WHEN: clean, then every source is as it was.
clean_gives_everything_back() {
  local f
  "$cli" clean proj/Big.dpr > clean.log 2>&1 || { tail clean.log; fail "clean $1 ended with $?"; }
  for f in orig/*; do cmp -s "$f" "proj/$(basename "$f")" || fail "$(basename "$f") differs after clean $1"; done
}

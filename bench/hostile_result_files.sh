#!/usr/bin/env bash
# korvantis-cli report against result files that are not what the runtime
# writes: a FIFO, /dev/zero, and 1 GB of junk in each result file (one line,
# and many lines). Each case must end at once with a message naming the file
# (and line), in bounded memory: the peak resident size is printed.
# Usage: bench/hostile_result_files.sh KORVANTIS_CLI [SCRATCH_DIR] [JUNK_MB]
set -uo pipefail
cli=${1:?korvantis-cli path}
scratch=${2:-$(mktemp -d)}
junkMb=${3:-1024}
command -v /usr/bin/time > /dev/null || { echo "needs /usr/bin/time (Debian package time)"; exit 77; }
mkdir -p "$scratch"
good_header='1;1000;MINMAXOFF;CALLGRON;;\r\n'
good_line='1;U;C;M;100.00;1;0;5;0;5;0;5;0;5;100.00;2;0;0;\r\n'

fresh() {
  rm -rf "$scratch/case" && mkdir -p "$scratch/case"
  printf "$good_header" > "$scratch/case/P.tx2"
  printf "$good_line" > "$scratch/case/P.txt"
  printf '2,u.pas;1\r\n' > "$scratch/case/P.tx3"
}

junk_one_line() { head -c "${junkMb}M" /dev/zero | tr '\0' 'x' > "$1"; }
junk_lines() { yes '1;x;y;z;1;2;3' | head -c "${junkMb}M" > "$1"; }

report() {
  local what=$1
  /usr/bin/time -f '%M %e' -o "$scratch/peak" timeout 60 "$cli" report "$scratch/case/P.txt" \
    > /dev/null 2> "$scratch/err"
  local rc=$?
  local peak seconds
  read -r peak seconds < <(tail -1 "$scratch/peak")
  printf '%-26s exit %3d %6s s  peak %7s KB  %s\n' "$what" "$rc" "$seconds" "$peak" \
    "$(head -1 "$scratch/err" | sed 's/^korvantis-cli report: [^:]*: //' | cut -c1-100)"
}

for file in txt tx2 nev; do
  fresh; rm -f "$scratch/case/P.$file"; mkfifo "$scratch/case/P.$file"; report "FIFO as .$file"
  fresh; rm -f "$scratch/case/P.$file"; ln -s /dev/zero "$scratch/case/P.$file"; report "/dev/zero as .$file"
  fresh; junk_one_line "$scratch/case/P.$file"; report "${junkMb} MB one line as .$file"
  fresh; junk_lines "$scratch/case/P.$file"; report "${junkMb} MB of lines as .$file"
done
fresh; report "well-formed run"
rm -rf "$scratch/case" "$scratch/peak" "$scratch/err"

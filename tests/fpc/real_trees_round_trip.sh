#!/usr/bin/env bash
# Three real source trees of Free Pascal's packages, copied into a scratch
# directory and put under git: every directory holding sources is profiled and
# cleaned as a project of its own (a small program put there and committed with
# the sources). Afterwards git must see no change at all: every file comes back
# byte for byte, line ends included, and nothing of ours is left behind.
# Usage: real_trees_round_trip.sh KORVANTIS_CLI WORK_DIR
set -euo pipefail
cli=$1
work=$2
sources=/usr/share/fpcsrc/$(fpc -iV)/packages
[ -d "$sources" ] || { echo "no Free Pascal sources in $sources (install fpc-source)"; exit 1; }
rm -rf "$work" && mkdir -p "$work"
cd "$work"
for pkg in fcl-json fcl-passrc regexpr; do cp -r "$sources/$pkg" .; done
# Units named .pp are given the name .pas, which every run takes (their text
# is what counts here).
find . -name '*.pp' -exec sh -c 'mv "$1" "${1%.pp}.pas"' _ {} \;
mapfile -t dirs < <(find . -name .git -prune -o -type f \
  \( -name '*.pas' -o -name '*.pp' -o -name '*.inc' -o -name '*.dpr' -o -name '*.lpr' \) -printf '%h\n' | sort -u)
for d in "${dirs[@]}"; do printf 'program KvTree;\nbegin\nend.\n' > "$d/KvTree.dpr"; done
git init -q
git add -A
git -c user.name=korvantis -c user.email=korvantis@localhost commit -qm "the trees as they were"

failures=0
routines=0
for d in "${dirs[@]}"; do
  # Exit status 1 only tells that warnings were logged.
  rc=0
  "$cli" profile --yes --quiet --threads --local-procedures --init-final "$d/KvTree.dpr" >"$d.profile.log" 2>&1 || rc=$?
  [ "$rc" -le 1 ] || { cat "$d.profile.log"; echo "FAIL: profile $d exit $rc"; failures=$((failures + 1)); }
  routines=$((routines + $(grep -c . "$d/proflst.asc" || true) - 1))
  rc=0
  "$cli" clean --yes --quiet --delete-system --delete-results "$d/KvTree.dpr" >"$d.clean.log" 2>&1 || rc=$?
  [ "$rc" -le 1 ] || { cat "$d.clean.log"; echo "FAIL: clean $d exit $rc"; failures=$((failures + 1)); }
  rm -f "$d.profile.log" "$d.clean.log"
done
[ "$routines" -gt 1000 ] || { echo "FAIL: only $routines routines instrumented"; failures=$((failures + 1)); }
changes=$(git status --porcelain --untracked-files=all)
if [ -n "$changes" ]; then
  echo "$changes"
  git diff --stat | tail -5
  echo "FAIL: the trees differ after profile and clean"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || exit 1
echo "${#dirs[@]} directories, $routines routines instrumented; after cleaning git sees no change"

#!/usr/bin/env bash
# Profiling and cleaning projects of a Wine prefix with a Delphi 7 (registered
# by its 32-bit installer under Wow6432Node), a Delphi 12 and a vendor
# package, all under the prefix's program files folders: the project's own
# units are instrumented wherever the project names them (any case, drive
# letters, "in 'C:\...'"), the IDE's and the vendor's files are never
# touched, and clean gives every source back byte for byte. A project file
# that cannot be read, and a configuration the project does not have, stop
# the command before anything is touched.
# Usage: ide_tree_road.sh KORVANTIS_CLI FIXTURE_DIR WORK_DIR
set -euo pipefail
cli=$1 fixture=$2 work=$3
fail() { echo "FAILED: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work" && cp -a "$fixture"/. "$work"/
cd "$work"
export WINEPREFIX=$work/prefix XDG_CONFIG_HOME=$work/config HOME=$work/home
c=prefix/drive_c
sums() { find prefix work ddrive -type f \( -name '*.pas' -o -name '*.dpr' -o -name '*.dproj' -o -name '*.dof' \
  -o -name '*.bdsproj' -o -name '*.reg' -o -name '*.bpl' \) -print0 | sort -z | xargs -0 sha256sum; }
ide_sums() { find "$c/Program Files" "$c/Program Files (x86)" prefix/*.reg -type f -print0 | sort -z | xargs -0 sha256sum; }
sums > before.sums
ide_sums > ide_before.sums

run() {  # expected exit, log name, arguments
  local expected=$1 log=$2 rc=0
  shift 2
  "$cli" "$@" > "$log" 2>&1 || rc=$?
  [[ $rc == "$expected" ]] || { cat "$log"; fail "$* exited $rc, not $expected"; }
}
probed() { grep -qF '{$IFDEF PROFILE}' "$1" || fail "$1 is not instrumented"; }

# Delphi 7: the version is found under Wow6432Node; the vendor directory in
# Program Files is refused (an error: exit 2), the IDE's Source\Vcl never listed.
run 2 d7.log profile --yes work/d7/App.dpr
grep -q "IDE version Delphi 7.0 (code 5): the newest installed IDE that opens App.dof" d7.log || { cat d7.log; fail "version"; }
grep -qF "*** Directory is write-protected: $(cd "$c" && pwd -P)/Program Files/Vendor/Grid/Source" d7.log ||
  { cat d7.log; fail "vendor directory not refused"; }
grep -q "1 error logged" d7.log || { cat d7.log; fail "error summary"; }
for f in work/d7/App.dpr work/d7/AppMain.pas work/common/Sub/CommonUnit.pas $c/Comps/Shared/SharedUtil.pas \
  $c/Extra/ExtraUnit.pas; do probed "$f"; done
[[ -f work/bin/proflst.asc && -f work/bin/profile.ini ]] || fail "output directory ..\\Bin not found as work/bin"

# Delphi 12, 64 bit, with the user part of its library path (read from the
# Win64 subkey of a Library key Wine wrote without a section).
run 2 d12.log profile --yes --libpath work/d12/App.dpr
grep -q "IDE version Delphi 12 (code 26): the newest installed IDE that opens App.dproj (ProjectVersion 20.1)" d12.log ||
  { cat d12.log; fail "version"; }
for f in work/d12/App.dpr work/d12/MainUnit.pas $c/Comps/Lib12/LibUnit.pas; do probed "$f"; done
[[ -f work/d12/win64/debug/proflst.asc ]] || fail "output directory .\\Win64\\Debug not found as win64/debug"

ide_sums | cmp -s - ide_before.sums || { ide_sums | diff ide_before.sums - || true; fail "IDE or vendor files changed"; }
if find prefix -name '*_SAV' | grep -q .; then fail "backup files in the prefix"; fi

# Stopped before anything is touched.
run 2 broken.log profile --yes work/broken/Proj.dpr
grep -q "Cannot read the project options: .*Proj.dproj: line 6" broken.log || { cat broken.log; fail "message"; }
run 2 config.log profile --yes --config Staging work/d12/App.dpr
grep -q "Unknown user configuration ! Staging" config.log || { cat config.log; fail "message"; }
run 2 dofconfig.log profile --yes --config Release work/d2006/Proj.dpr
grep -q -- "--config needs a .dproj project" dofconfig.log || { cat dofconfig.log; fail "message"; }
[[ ! -e work/broken/Mevlor.pas && ! -e work/d2006/Mevlor.pas ]] || fail "a stopped command copied files"

# Cleaning meets the vendor directory as profiling did.
run 2 clean12.log clean --libpath work/d12/App.dpr
run 2 clean7.log clean work/d7/App.dpr
# A unit named only by its "in" path is not cleaned (the run said so).
probed $c/Extra/ExtraUnit.pas
sums | grep -v /Extra/ExtraUnit.pas > after.sums
grep -v /Extra/ExtraUnit.pas before.sums | cmp -s - after.sums ||
  { grep -v /Extra/ExtraUnit.pas before.sums | diff - after.sums || true; fail "sources differ after clean"; }
echo "ide tree road: ok"

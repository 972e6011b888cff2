#!/usr/bin/env bash
# Instruments a copy of every unit of some Free Pascal packages (the sources
# of the Debian package fpc-source) and compiles each unit before, and after
# instrumentation with and without PROFILE. Reports the counts and every unit
# that compiled before but not after.
# Usage: real_code_base.sh KORVANTIS_CLI REPOSITORY_ROOT WORK_DIR [PACKAGE...]
set -uo pipefail
cli=$1
root=$2
work=$3
shift 3
packages=${*:-"fcl-json fcl-base fcl-stl rtl-generics fcl-passrc hash fcl-xml fcl-image regexpr fcl-js
  fcl-pdf fcl-process fcl-res fcl-extra pasjpeg paszlib fcl-fpcunit fcl-async webidl fcl-sdo symbolic
  rtl-objpas rtl-extra fcl-net fcl-web fcl-db"}
sources=/usr/share/fpcsrc/$(fpc -iV)/packages
[ -d "$sources" ] || { echo "no Free Pascal sources in $sources (install fpc-source)"; exit 1; }
rm -rf "$work" && mkdir -p "$work"
version=$(fpc -iV)  # 3.2.2 defines VER3, VER3_2 and VER3_2_2
major=${version%%.*}
minor=${version#*.}
minor=${minor%%.*}
compiler_defines="FPC UNIX LINUX CPUX86_64 CPUAMD64 CPU64 ENDIAN_LITTLE FPC_LITTLE_ENDIAN
  VER$major VER${major}_$minor VER${version//./_}"

total_before=0 total_plain=0 total_profile=0 total_units=0 lost=0
for pkg in $packages; do
  src=$sources/$pkg/src
  [ -d "$src" ] || { echo "$pkg: no src directory, skipped"; continue; }
  for variant in original instrumented; do
    mkdir -p "$work/$pkg/$variant"
    cp -r "$src"/. "$work/$pkg/$variant/"
  done
  dir=$work/$pkg/instrumented
  mapfile -t units < <(cd "$dir" && find . -name '*.pp' -o -name '*.pas' | sed 's|^\./||' | sort)
  incdirs=()
  while read -r d; do incdirs+=(--include-dir "$d"); done < <(find "$dir" -type d)
  # The symbols the compiler defines itself on this machine, as a project's
  # defines would name them: code under {$ifdef UNIX} is seen as active.
  "$cli" instrument-file "${units[@]/#/$dir/}" --list "$dir/proflst.asc" --local-procedures \
    --init-final --define "$compiler_defines" "${incdirs[@]}" >"$work/$pkg/instrument.log" 2>&1
  routines=$(($(wc -l <"$dir/proflst.asc") - 1))

  # Each unit compiled on its own, its package directories on the unit and
  # include paths; compiled units of each variant kept apart. Units without a
  # mode of their own are taken in objfpc mode: the probes need try/finally,
  # which the fpc and tp modes lack.
  compile_all() {
    local base=$1 tag=$2
    shift 2
    local ok=0 paths=()
    while read -r d; do paths+=("-Fu$d" "-Fi$d"); done < <(find "$base" -type d -not -name 'out_*')
    for u in "${units[@]}"; do
      local out=$base/out_$tag
      mkdir -p "$out"
      if (cd "$base/$(dirname "$u")" && fpc -Mobjfpc -vw0 -FU"$out" "${paths[@]}" "$@" "$base/$u" \
            >"$out/$(basename "$u").log" 2>&1); then
        ok=$((ok + 1))
        echo "$u" >>"$base/compiled_$tag"
      fi
    done
    echo $ok
  }
  before=$(compile_all "$work/$pkg/original" plain)
  plain=$(compile_all "$dir" plain)
  profile=$(compile_all "$dir" profile -dPROFILE "-Fu$root/pascal")
  echo "$pkg: ${#units[@]} units, $routines routines listed; compiled before: $before," \
    "after without PROFILE: $plain, with PROFILE: $profile"
  for u in $(cat "$work/$pkg/original/compiled_plain" 2>/dev/null); do
    for tag in plain profile; do
      if ! grep -qx "$u" "$dir/compiled_$tag" 2>/dev/null; then
        echo "  lost ($tag): $u"
        grep -m3 -i "error\|fatal" "$dir/out_$tag/$(basename "$u").log" | sed 's/^/    /'
        lost=$((lost + 1))
      fi
    done
  done
  total_units=$((total_units + ${#units[@]}))
  total_before=$((total_before + before))
  total_plain=$((total_plain + plain))
  total_profile=$((total_profile + profile))
done
echo "total: $total_units units; compiled before: $total_before, after without PROFILE:" \
  "$total_plain, with PROFILE: $total_profile; lost: $lost"
[ "$lost" -eq 0 ]

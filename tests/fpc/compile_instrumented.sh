#!/usr/bin/env bash
# Builds instrumented sources with the real compiler:
#  - each compilable instrumenting fixture compiles before instrumentation,
#    and after it both with and without PROFILE (against pascal/);
#  - a program specialising a generic class of an instrumented unit compiles
#    with PROFILE;
#  - the programs among the fixtures print what the original prints, built
#    without PROFILE; built with it, the line shapes program runs measured and
#    the substitutions program calls the profiled variants (of a stand-in
#    interface unit, tests/fpc/stub);
#  - the bundled demo, instrumented, prints exactly what the original prints,
#    built with PROFILE and without; built with PROFILE it runs measured
#    when the runtime libraries are given (they go beside the program).
# Usage: compile_instrumented.sh KORVANTIS_CLI REPOSITORY_ROOT WORK_DIR
#          [RUNTIME_LIBRARY CALIBRATION_LIBRARY]
set -euo pipefail
cli=$1
root=$2
work=$3
runtime_libraries=("${@:4}")
data=$root/tests/instrumenter/data
pascal=$root/pascal
rm -rf "$work" && mkdir -p "$work"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# compile DIR FILE [fpc options...]: quiet unless it fails.
compile() {
  local dir=$1 file=$2
  shift 2
  mkdir -p "$dir/units"
  if ! (cd "$dir" && fpc -Mdelphi -vew -FU"$dir/units" -FE"$dir" "$@" "$file" >"$dir/fpc.log" 2>&1); then
    cat "$dir/fpc.log"
    return 1
  fi
}

# Exit status 1 only tells that warnings were logged (the split heading).
instrument() {
  local rc=0
  "$cli" instrument-file "$@" --list "$(dirname "$1")/proflst.asc" --stamp 43198 >/dev/null || rc=$?
  [ "$rc" -le 1 ]
}

# Fixtures that are whole units or programs for fpc on this machine (the
# assembler fixture holds 32-bit probes, the main program needs a GUI library).
fixtures="routines.pas no_uses.pas implementation_uses.pas generic_unit.pas goto_label.pas
  local_procedures.pas local_procedures_off.pas user_directives.pas type_declarations.pas
  init_final.pas init_begin.pas uses_multiline.pas include_body.pas interface_include.pas
  interface_config.pas interface_mode.pas mode_tp.pas uses_conditional_end.pas
  mode_after_interface.pas init_conditional.pas
  optimisation.pas
  class_library_fmx.pas split_heading.pas library_project.dpr library_no_uses.dpr
  program_no_uses.dpr split_shapes.dpr user_profile_lines.pas substitutions.dpr
  heading_interface.pas heading_interface_uses.pas uses_comment.pas
  mode_conditional.pas heading_names.pas generic_headings.pas"

for f in $fixtures; do
  name=${f%.*}
  opts=()
  case $name in
    local_procedures) opts=(--local-procedures) ;;
    init_final | init_begin | init_conditional) opts=(--init-final) ;;
    optimisation) opts=(--switches O+ --ide-version 28) ;;
    class_library_fmx) opts=(--class-library fmx) ;;
  esac
  # The unit's own mode directive must hold, whatever the default mode.
  fpc_opts=()
  [ "$name" = mode_conditional ] && fpc_opts=(-Mfpc)
  for variant in original plain profile; do
    dir=$work/$name/$variant
    mkdir -p "$dir"
    cp "$data/$f" "$dir/"
    [ "$name" = include_body ] && cp "$data/body_end.inc" "$dir/"
    [ "$name" = interface_include ] && cp "$data/shared_decls.inc" "$dir/"
    [ "$name" = interface_config ] && cp "$data/config_defines.inc" "$dir/"
    [ "$variant" != original ] && instrument "$dir/$f" "${opts[@]}"
    defines=()
    interface_units=$pascal
    [ "$name" = substitutions ] && interface_units=$root/tests/fpc/stub
    [ "$variant" = profile ] && defines=(-dPROFILE "-Fu$interface_units")
    if [ "$variant" = profile ] && [ "$name" = split_shapes ]; then
      for lib in "${runtime_libraries[@]}"; do cp "$lib" "$dir/"; done
    fi
    compile "$dir" "$f" "${fpc_opts[@]}" "${defines[@]}" || { fail "$f ($variant)"; continue; }
    if [ "${f##*.}" = dpr ] && [ -x "$dir/$name" ] && [ "$name" != program_no_uses ]; then
      (cd "$dir" && "./$name" >"$dir/output.txt" 2>&1) || fail "$f ($variant) run"
    fi
  done
done

# The fixture programs: the plain build does what the original does.
for name in split_shapes substitutions; do
  cmp -s "$work/$name/original/output.txt" "$work/$name/plain/output.txt" ||
    { diff -u "$work/$name/original/output.txt" "$work/$name/plain/output.txt"; fail "$name output (plain)"; }
done
cmp -s "$work/split_shapes/original/output.txt" "$work/split_shapes/profile/output.txt" ||
  { diff -u "$work/split_shapes/original/output.txt" "$work/split_shapes/profile/output.txt"; fail "split_shapes output (profile)"; }
if [ ${#runtime_libraries[@]} -gt 0 ]; then
  for routine in Inc1 Twice Labels LabelBeforeEnd OpenComment OpenParenComment Directive HeadingAndBegin \
      EndThenComment; do
    grep -q "split_shapes;---;$routine;" "$work/split_shapes/profile/split_shapes.txt" ||
      fail "split_shapes: $routine not measured"
  done
fi
for text in "profiled ProcessMessages" "profiled HandleMessage" "profiled MessageDlg spread" \
    "profiled online operation closed" "plain Run"; do
  grep -qx "$text" "$work/substitutions/profile/output.txt" || fail "substitutions (profile): no '$text'"
done

# A generic class of an instrumented unit, specialised in another unit.
dir=$work/generic_user
mkdir -p "$dir"
cp "$data/generic_unit.pas" "$data/generic_user.dpr" "$dir/"
instrument "$dir/generic_unit.pas"
compile "$dir" generic_user.dpr -dPROFILE "-Fu$pascal" || fail "generic_user.dpr (PROFILE)"

# Generic classes, records, methods and nested specialisations of an
# instrumented unit, used from another: the same output in both builds.
for variant in original plain profile; do
  dir=$work/generic_headings_user/$variant
  mkdir -p "$dir"
  cp "$data/generic_headings.pas" "$data/generic_headings_user.dpr" "$dir/"
  defines=()
  if [ "$variant" != original ]; then instrument "$dir/generic_headings.pas"; fi
  [ "$variant" = profile ] && defines=(-dPROFILE "-Fu$pascal")
  compile "$dir" generic_headings_user.dpr "${defines[@]}" || fail "generic_headings_user.dpr ($variant)"
  (cd "$dir" && ./generic_headings_user 2>/dev/null | grep -v "^Zantrovel" >output.txt) ||
    fail "generic_headings_user ($variant) exit"
done
for variant in plain profile; do
  cmp -s "$work/generic_headings_user/original/output.txt" "$work/generic_headings_user/$variant/output.txt" ||
    fail "generic_headings_user output ($variant)"
done

# The demo: the instrumented program prints what the original prints.
run_demo() {
  local dir=$1
  shift
  compile "$dir" Demo.dpr "$@" || return 1
  (cd "$dir" && ./Demo >"$dir/output.txt" 2>&1)
}
for variant in original plain profile; do
  dir=$work/demo/$variant
  mkdir -p "$dir"
  cp "$root"/examples/demo/*.dpr "$root"/examples/demo/*.pas "$root"/examples/demo/*.inc "$dir/"
  if [ "$variant" != original ]; then
    "$cli" instrument-file "$dir"/Demo.dpr "$dir"/*.pas --list "$dir/proflst.asc" \
      --init-final --stamp 43198 >/dev/null
  fi
  defines=()
  if [ "$variant" = profile ]; then
    defines=(-dPROFILE "-Fu$pascal")
    for lib in "${runtime_libraries[@]}"; do cp "$lib" "$dir/"; done
  fi
  run_demo "$dir" "${defines[@]}" || fail "demo ($variant)"
done
for variant in plain profile; do
  cmp -s "$work/demo/original/output.txt" "$work/demo/$variant/output.txt" ||
    { diff -u "$work/demo/original/output.txt" "$work/demo/$variant/output.txt"; fail "demo output ($variant)"; }
done
grep -q "ProfEnter" "$work/demo/profile/Sorting.pas" || fail "demo not instrumented"
if [ ${#runtime_libraries[@]} -gt 0 ]; then
  [ -s "$work/demo/profile/Demo.txt" ] || fail "the measured demo wrote no results"
  grep -q "Sorting;---;QuickSort;" "$work/demo/profile/Demo.txt" || fail "QuickSort not in the results"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all instrumented sources compile; the demo prints the same"

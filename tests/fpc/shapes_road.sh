#!/usr/bin/env bash
# The heading and uses-clause shapes that once broke the build or were
# passed over, measured as one project: profile, profile again (the sources
# must not change), build without PROFILE (the output must be the original
# program's), build with PROFILE and run measured (same output, every
# routine in the results), clean (every source as it was).
# Usage: shapes_road.sh KORVANTIS_CLI REPOSITORY_ROOT WORK_DIR
set -euo pipefail
cli=$1 root=$2 work=$3
command -v fpc >/dev/null 2>&1 || { echo "fpc is not installed"; exit 77; }
data=$root/tests/instrumenter/data
units="heading_interface heading_interface_uses uses_comment mode_conditional heading_names generic_headings"
source "$root/tests/e2e/road_checks.sh"

rm -rf "$work" && mkdir -p "$work/original"
for u in $units; do cp "$data/$u.pas" "$work/original/"; done
cp "$root/tests/fpc/data/shapes_main.dpr" "$work/original/"

# build DIR TAG [fpc options...]: the program into DIR/TAG, run, output kept.
build_and_run() {
  local dir=$1 tag=$2
  shift 2
  mkdir -p "$dir/$tag"
  (cd "$dir" && fpc -Mdelphi -vew -FU"$dir/$tag" -FE"$dir/$tag" "$@" shapes_main.dpr >"$dir/$tag.log" 2>&1) ||
    { cat "$dir/$tag.log"; fail "fpc ($tag)"; }
  [ "$tag" = profile ] && cp "$dir"/lib*.so "$dir/proflst.asc" "$dir/profile.ini" "$dir/$tag/" 2>/dev/null || true
  (cd "$dir/$tag" && ./shapes_main >"$dir/$tag.out" 2>&1) || fail "shapes_main ($tag) exit $?"
}
build_and_run "$work/original" original

cp -r "$work/original" "$work/project"
rm -rf "$work/project/original" "$work/project"/original.*
cd "$work/project"
"$cli" profile --yes shapes_main.dpr >profile.log 2>&1 || { cat profile.log; fail "profile"; }
for u in $units; do
  grep -q "ProfEnter" "$u.pas" || { cat profile.log; fail "$u.pas not instrumented"; }
done
mkdir -p "$work/first" && cp ./*.pas ./*.dpr "$work/first/"
"$cli" profile --yes shapes_main.dpr >profile2.log 2>&1 || { cat profile2.log; fail "second profile"; }
for f in ./*.pas ./*.dpr; do
  cmp -s "$f" "$work/first/$f" || { diff -u "$work/first/$f" "$f"; fail "$f changed by a second instrumentation"; }
done

build_and_run "$work/project" plain
cmp -s "$work/original/original.out" "$work/project/plain.out" ||
  { diff -u "$work/original/original.out" "$work/project/plain.out"; fail "plain build prints otherwise"; }
build_and_run "$work/project" profile -dPROFILE -Fu.
grep -v "^Zantrovel" "$work/project/profile.out" >"$work/project/profile.program.out" || true
cmp -s "$work/original/original.out" "$work/project/profile.program.out" ||
  { diff -u "$work/original/original.out" "$work/project/profile.program.out"; fail "profiled build prints otherwise"; }

results=$work/project/profile/shapes_main.txt
[ -s "$results" ] || fail "no results"
# unit;class;method as the results name them (field 6: calls), each called once.
for routine in "heading_interface;---;Seven" "heading_interface_uses;---;Eight" "uses_comment;---;Nine" \
    "mode_conditional;---;Ten" "heading_names;---;P3" "heading_names;TBase.TInner;Go" \
    "heading_names;TShape;Draw" "generic_headings;TAVLTreeNode<TREE_CONSTRAINTS, TTree>;Successor" \
    "generic_headings;TPair<TKey, TValue>;Make" "generic_headings;TTool;Bar<T>" \
    "generic_headings;TTool;Pick<K, V>" "generic_headings;TMap<TKey, TValue>;Put" \
    "generic_headings;---;Echo<T>"; do
  calls=$(grep -F ";$routine;" "$results" | cut -d';' -f6)
  [ "$calls" = 1 ] || { cat "$results"; fail "$routine: calls '$calls' in the results"; }
done
"$cli" report "$results" >report.out 2>&1 || fail "report"
grep -q "TAVLTreeNode<TREE_CONSTRAINTS, TTree>" report.out || fail "report does not name the generic class"

rm -rf "$work/project/plain" "$work/project/profile"
"$cli" clean --yes shapes_main.dpr >clean.log 2>&1 || { cat clean.log; fail "clean"; }
expect_sources_as_original "$work"/original/*.pas "$work"/original/*.dpr
echo "shapes road: OK"

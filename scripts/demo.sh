#!/usr/bin/env bash
# The main job on the bundled demo project, on a scratch copy: instrument it
# for profiling, build it with Free Pascal, run it (the result files appear
# beside it), clean the sources again, and show the ranked tables.
set -euo pipefail
cd "$(dirname "$0")/.."

[[ -f build/build.ninja ]] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target korvantis-cli quelmar64 dorvanic64 korvantis-runtime-files
cli=$PWD/build/cli/korvantis-cli
work=build/demo
rm -rf "$work" && mkdir -p "$work"
cp -r examples/demo/. "$work"/
cd "$work"

echo "== korvantis-cli profile Demo.dpr =="
"$cli" profile --yes --threads Demo.dpr

echo
echo "== fpc -Mdelphi -dPROFILE Demo.dpr =="
mkdir -p units
fpc -Mdelphi -dPROFILE -O2 -FUunits -Fu. Demo.dpr > fpc.log 2>&1 || { cat fpc.log; exit 1; }
echo "built $PWD/Demo"

echo
echo "== ./Demo =="
./Demo
ls Demo.txt Demo.tx2 Demo.tx3 Demo.nev

echo
echo "== korvantis-cli clean Demo.dpr =="
"$cli" clean --yes Demo.dpr
for f in ../../examples/demo/*.dpr ../../examples/demo/*.pas ../../examples/demo/*.inc; do
  cmp -s "$f" "$(basename "$f")" ||
    { echo "$(basename "$f") differs from the original" >&2; exit 1; }
done
echo "every source is as it was, byte for byte"

echo
echo "== korvantis-cli report Demo.txt =="
"$cli" report Demo.txt

# The window program on the demo (cleaned above): on a desktop it is built and
# opens; without a display, the way to its pictures is named.
cd ../..
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] && cmake --build build --target korvantis korvantis-files; then
  echo
  echo "== korvantis $work/Demo.dpr =="
  build/shell/korvantis "$work/Demo.dpr" &
else
  echo
  echo "no display: scripts/screenshots.sh renders the windows of korvantis to build/screenshots/*.png"
fi

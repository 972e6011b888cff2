#!/usr/bin/env bash
# The main job on the bundled demo project, as far as it exists today: the
# instrumenting and measuring road is still being built, so this shows how the
# scanner reads the demo's sources under its Debug defines, and that the demo
# builds and runs with Free Pascal.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --build build --target korvantis-cli
cli=build/cli/korvantis-cli
demo=examples/demo

echo "== How Korvantis reads the demo's sources (defines: DEBUG MSWINDOWS) =="
"$cli" scan --define "DEBUG MSWINDOWS" "$demo/Demo.dpr" "$demo/Sorting.pas"
"$cli" scan --summary --define "DEBUG MSWINDOWS" "$demo"/*.pas "$demo"/*.inc

echo
echo "== The demo built with fpc -Mdelphi and run (not yet instrumented) =="
out=build/demo
rm -rf "$out" && mkdir -p "$out"
cp "$demo"/*.dpr "$demo"/*.pas "$demo"/*.inc "$out"/
(cd "$out" && fpc -Mdelphi -O2 -vw Demo.dpr >fpc.log 2>&1 || { cat fpc.log; exit 1; })
"$out/Demo"

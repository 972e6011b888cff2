#!/usr/bin/env bash
# Renders every window of korvantis on a scratch copy of the demo project,
# and the viewer window on a measured run,
# in English and German, to build/screenshots/*.png (offscreen, no display needed).
set -euo pipefail
cd "$(dirname "$0")/.."

[[ -f build/build.ninja ]] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target shell_screenshots
mkdir -p build/screenshots
QT_QPA_PLATFORM=offscreen build/tests/shell_screenshots/shell_screenshots build/screenshots

# The viewer window on the measured demo run kept among the viewer's test data,
# with its history, and in German.
if cmake --build build --target viewer_screenshots 2>/dev/null; then
  mkdir -p build/screenshots/viewer
  QT_QPA_PLATFORM=offscreen build/viewer/ui/viewer_screenshots tests/viewer/data/demo/prog.txt \
    build/screenshots/viewer tests/viewer/data/demo/prog.hst shell/languages
  # A run with many callers per method for the call graph.
  QT_QPA_PLATFORM=offscreen build/viewer/ui/viewer_screenshots tests/viewer/data/graph/prog.txt \
    build/screenshots/viewer_graph
fi

#!/usr/bin/env bash
# Renders every window of korvantis on a scratch copy of the demo project,
# in English and German, to build/screenshots/*.png (offscreen, no display needed).
set -euo pipefail
cd "$(dirname "$0")/.."

[[ -f build/build.ninja ]] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target shell_screenshots
mkdir -p build/screenshots
QT_QPA_PLATFORM=offscreen build/tests/shell_screenshots/shell_screenshots build/screenshots

#!/usr/bin/env bash
# Builds and runs every test: a bounded fuzzing run first, then the CTest suite
# (unit tests and the end-to-end tests with fpc), whose summary closes the output.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --build build
FUZZ_SECONDS="${FUZZ_SECONDS:-60}" scripts/fuzz.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"

#!/usr/bin/env bash
# Builds and runs every test: the CTest suite first (unit tests and the
# end-to-end tests with fpc), then a bounded fuzzing run, so that a fuzz
# failure cannot hide a failing unit test. Fails when either fails, and when
# CTest finds no tests at all.
set -euo pipefail
cd "$(dirname "$0")/.."

# The Lazarus road is also tried with lazbuild: the tests need it.
scripts/setup.sh --lazarus > /dev/null
cmake --build build
status=0
ctest --test-dir build --output-on-failure --no-tests=error -j "$(nproc)" || status=$?
FUZZ_SECONDS="${FUZZ_SECONDS:-60}" scripts/fuzz.sh || status=$?
if [ "$status" -ne 0 ]; then echo "tests failed (see above)"; fi
exit "$status"

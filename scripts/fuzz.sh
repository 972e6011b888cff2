#!/usr/bin/env bash
# Fuzzes the line cleaner and the two text stream classes for FUZZ_SECONDS.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVANTIS_FUZZ=ON -DKORVANTIS_TESTS=OFF -DKORVANTIS_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_scanner
mkdir -p build-fuzz/corpus
echo "Fuzzing the scanner and the text streams for ${seconds} s"
build-fuzz/fuzz/fuzz_scanner -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
  build-fuzz/corpus fuzz/seeds 2>build-fuzz/fuzz.log || { tail -50 build-fuzz/fuzz.log; exit 1; }
grep -E '^stat::number_of_executed_units' build-fuzz/fuzz.log || true

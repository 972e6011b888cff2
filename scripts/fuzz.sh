#!/usr/bin/env bash
# Fuzzes the line cleaner, the UTF-8 line file, the source text stream and the
# result loader for FUZZ_SECONDS in all (default 60), split between the targets.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
targets=(fuzz_scanner fuzz_text_stream fuzz_result_loader)
per_target=$(( seconds / ${#targets[@]} ))
if [ "$per_target" -lt 1 ]; then per_target=1; fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVANTIS_FUZZ=ON -DKORVANTIS_TESTS=OFF -DKORVANTIS_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]}"

# The demo's sources seed the cleaner too; the leading byte 2 selects it.
demo_seeds=build-fuzz/seeds/demo
rm -rf "$demo_seeds" && mkdir -p "$demo_seeds"
for f in examples/demo/*.pas examples/demo/*.inc; do
  { printf '\x02'; cat "$f"; } >"$demo_seeds/$(basename "$f")"
done

for target in "${targets[@]}"; do
  seeds="fuzz/seeds/${target#fuzz_}"
  extra=()
  if [ "$target" = fuzz_scanner ]; then extra=("$demo_seeds"); fi
  corpus="build-fuzz/corpus/${target}"
  mkdir -p "$corpus"
  echo "Fuzzing ${target} for ${per_target} s"
  # Crash, leak and time-out inputs go to the build directory, never into the sources.
  if ! "build-fuzz/fuzz/${target}" -max_total_time="$per_target" -max_len=65536 \
      -artifact_prefix="build-fuzz/${target}-" \
      -print_final_stats=1 "$corpus" "$seeds" "${extra[@]}" >"build-fuzz/${target}.log" 2>&1; then
    tail -60 "build-fuzz/${target}.log"
    echo "fuzzing ${target} found a fault (inputs in build-fuzz/, log above)"
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "build-fuzz/${target}.log" || true
done

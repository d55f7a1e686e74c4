#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given seconds (default 60).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
"$root/scripts/install-deps.sh"
dir="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMB_FUZZ=ON -DMB_BUILD_TESTS=OFF -DMB_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target fuzz_zelt_key --parallel "$(nproc)"
corpus="$dir/corpus/zelt_key"
mkdir -p "$corpus"
cp -n "$root"/fuzz/corpus/zelt_key/* "$corpus"/ 2>/dev/null || true
"$dir/fuzz/fuzz_zelt_key" -max_total_time="$seconds" -print_final_stats=1 "$corpus" 2>&1 | tail -15

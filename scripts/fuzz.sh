#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them for the given seconds in all (default
# 60), shared evenly among them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
"$root/scripts/install-deps.sh"
dir="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMB_FUZZ=ON -DMB_BUILD_TESTS=OFF -DMB_BUILD_BENCH=OFF >/dev/null
targets=(zelt_key replay_file)
cmake --build "$dir" --target "${targets[@]/#/fuzz_}" --parallel "$(nproc)"
# The seconds are shared among the targets, so the whole run takes about as long as asked.
each=$(( seconds / ${#targets[@]} > 0 ? seconds / ${#targets[@]} : 1 ))
for target in "${targets[@]}"; do
  corpus="$dir/corpus/$target"
  mkdir -p "$corpus"
  cp -n "$root"/fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true
  echo "-- fuzz_$target (${each} s) --"
  "$dir/fuzz/fuzz_$target" -max_total_time="$each" -rss_limit_mb=1024 -print_final_stats=1 "$corpus" 2>&1 | tail -15
done

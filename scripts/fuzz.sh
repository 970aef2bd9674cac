#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz and runs each for a short while.
# Fails on a crash, a leak, a hang (per-input timeout) or memory beyond the limit.
# Usage: scripts/fuzz.sh [seconds per target, default 30]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

seconds="${1:-30}"
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found, fuzz targets skipped"
  exit 0
fi

jobs="$(nproc 2>/dev/null || echo 4)"
tree="$root/build-fuzz"
cmake -S . -B "$tree" -G Ninja \
  -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUITE_BUILD_FUZZ=ON \
  -DSUITE_BUILD_TESTS=OFF >/dev/null
cmake --build "$tree" --target suite_fuzz --parallel "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
while IFS=$'\t' read -r name executable seeds; do
  [ -n "$name" ] || continue
  corpus="$tree/corpus/$name"
  artifacts="$tree/artifacts/$name/"
  mkdir -p "$corpus" "$artifacts"
  dirs=("$corpus")
  if [ -n "$seeds" ] && [ -d "$seeds" ]; then
    dirs+=("$seeds")
  fi
  echo "fuzz: $name for ${seconds}s"
  if ! "$executable" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$artifacts" "${dirs[@]}" >"$tree/$name.log" 2>&1; then
    echo "fuzz: $name FAILED (log: $tree/$name.log, input in $artifacts)"
    tail -n 40 "$tree/$name.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|cov:" "$tree/$name.log" | tail -n 2 || true
  fi
done <"$tree/fuzz-targets.txt"
exit "$status"

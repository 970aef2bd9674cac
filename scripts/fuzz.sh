#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz and runs each for a while, several at once.
# Fails on a crash, a leak, undefined behaviour, a hang (per-input timeout) or memory beyond the
# limit; the input that did it is kept in build-fuzz/artifacts/<target>/.
# Usage: scripts/fuzz.sh [seconds per target, default 30] [target...]
# FUZZ_JOBS sets how many targets run at once (default 4), FUZZ_TIMEOUT the seconds one input may take
# (default 10); each target prints its runs and coverage.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

seconds="${1:-30}"
shift || true
wanted=("$@")
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found, fuzz targets skipped"
  exit 0
fi

build_jobs="$(nproc 2>/dev/null || echo 4)"
jobs="${FUZZ_JOBS:-4}"
tree="$root/build-fuzz"
cmake -S . -B "$tree" -G Ninja \
  -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUITE_BUILD_FUZZ=ON \
  -DSUITE_BUILD_TESTS=OFF >/dev/null
cmake --build "$tree" --target suite_fuzz --parallel "$build_jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# One target: its corpus grows in the build tree, seeded from the committed folder. Answers its
# status; the figures go to its log.
P_run() {
  local name="$1" executable="$2" seeds="$3"
  local corpus="$tree/corpus/$name" artifacts="$tree/artifacts/$name/"
  mkdir -p "$corpus" "$artifacts"
  local dirs=("$corpus")
  if [ -n "$seeds" ] && [ -d "$seeds" ]; then
    dirs+=("$seeds")
  fi
  nice "$executable" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-10}" -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts" "${dirs[@]}" >"$tree/$name.log" 2>&1
}

names=()
pids=()
status=0
P_reap() {
  local i="$1"
  local name="${names[$i]}"
  if wait "${pids[$i]}"; then
    local runs cov
    runs="$(grep -Eo 'stat::number_of_executed_units: [0-9]+' "$tree/$name.log" | grep -Eo '[0-9]+$' || true)"
    cov="$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$tree/$name.log" | tail -n 1 || true)"
    echo "fuzz: $name clean: ${runs:-?} runs, ${cov:-no coverage line}"
  else
    echo "fuzz: $name FAILED (log: $tree/$name.log, input in $tree/artifacts/$name/)"
    tail -n 40 "$tree/$name.log"
    status=1
  fi
}

echo "fuzz: each target for ${seconds}s, $jobs at once"
running=()
while IFS=$'\t' read -r name executable seeds; do
  [ -n "$name" ] || continue
  if [ ${#wanted[@]} -gt 0 ] && ! printf '%s\n' "${wanted[@]}" | grep -qx "$name"; then
    continue
  fi
  names+=("$name")
  P_run "$name" "$executable" "$seeds" &
  pids+=("$!")
  running+=("$((${#names[@]} - 1))")
  if [ ${#running[@]} -ge "$jobs" ]; then
    P_reap "${running[0]}"
    running=("${running[@]:1}")
  fi
done <"$tree/fuzz-targets.txt"
for i in "${running[@]}"; do
  P_reap "$i"
done
exit "$status"

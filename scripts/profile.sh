#!/usr/bin/env bash
# Profiles a whole engine run, the program that build-bench/bench/engine_run_bench times, and prints
# the functions that take the most of it, so that a slowdown shows where it lands.
#
#   scripts/profile.sh [--perf | --callgrind] [--minutes M] [--top N] [--output DIR]
#
# With perf (Debian's linux-perf) on a machine whose processor counters perf can read (`perf stat -e
# instructions true` counts), the run is sampled with `perf record` (cycles, call graphs); elsewhere
# (virtual machines often hide the counters) it runs under valgrind's callgrind, which counts
# instructions exactly and repeatably, about fifty times slower. --perf or --callgrind chooses; --perf
# where the counters cannot be read samples on the kernel's clock instead (cpu-clock).
# --minutes gives the mission's minutes of motion (default 25, the 30-minute sample, under perf; 5
# under callgrind), --top the number of functions printed (default 25), --output the folder the
# profile is kept in (default: build-bench/profile). The benchmark tree is built first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

tool=""
minutes=""
top=25
output="$root/build-bench/profile"
while [ $# -gt 0 ]; do
  case "$1" in
    --perf) tool=perf ;;
    --callgrind) tool=callgrind ;;
    --minutes) minutes="${2:?--minutes needs a value}"; shift ;;
    --top) top="${2:?--top needs a value}"; shift ;;
    --output) output="${2:?--output needs a folder}"; shift ;;
    *) echo "usage: $0 [--perf | --callgrind] [--minutes M] [--top N] [--output DIR]" >&2; exit 2 ;;
  esac
  shift
done

perf_counts() {
  command -v perf >/dev/null 2>&1 &&
    perf stat -x, -e instructions true 2>&1 >/dev/null | grep -q '^[0-9]'
}

if [ -z "$tool" ]; then
  if perf_counts; then tool=perf; else tool=callgrind; fi
fi
event=cycles
case "$tool" in
  perf)
    command -v perf >/dev/null 2>&1 || { echo "profile.sh: perf is not installed (Debian's linux-perf)" >&2; exit 1; }
    perf_counts || event=cpu-clock ;;
  callgrind)
    command -v valgrind >/dev/null 2>&1 || { echo "profile.sh: valgrind is not installed" >&2; exit 1; } ;;
esac
[ -n "$minutes" ] || { [ "$tool" = perf ] && minutes=25 || minutes=5; }

jobs="$(nproc 2>/dev/null || echo 4)"
[ "$jobs" -gt 6 ] && jobs=6
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUITE_BUILD_BENCH=ON \
  -DSUITE_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --parallel "$jobs" --target engine_run_bench >/dev/null

mkdir -p "$output"
stamp="$(date +%Y%m%d-%H%M%S)"
export ENGINE_RUN_BENCH_MINUTES="$minutes"
echo "profiling a run of ${minutes} minutes of motion under $tool; profile in $output" >&2
if [ "$tool" = perf ]; then
  data="$output/perf-$stamp.data"
  ENGINE_RUN_BENCH_WRAPPER="perf record -q -e $event -g -o $data --" build-bench/bench/engine_run_bench >&2
  # Self time by function, the largest first.
  perf report -i "$data" --no-children --sort symbol --stdio --percent-limit 0.1 2>/dev/null |
    grep -E '^ +[0-9]' | sed -E 's/[[:space:]-]+$//' | head -n "$top"
else
  data="$output/callgrind-$stamp.out"
  ENGINE_RUN_BENCH_WRAPPER="valgrind -q --tool=callgrind --callgrind-out-file=$data" \
    build-bench/bench/engine_run_bench >&2
  # Exclusive instruction counts by function, the largest first.
  callgrind_annotate --inclusive=no "$data" 2>/dev/null |
    grep -E '^ *[0-9][0-9,]* +\(' | grep -v 'PROGRAM TOTALS' | head -n "$top"
fi

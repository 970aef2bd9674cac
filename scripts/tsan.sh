#!/usr/bin/env bash
# Builds the threaded code's tests with ThreadSanitizer in a tree of its own (build-tsan/) and runs
# them: the GNSS engine worker's state machine, the SIGIL collector and the passes, whose smoothing
# runs beside the backward file's reversal.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

jobs="$(nproc 2>/dev/null || echo 4)"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_WERROR=ON \
  -DSUITE_SANITIZE_THREAD=ON -DSUITE_BUILD_TESTS=ON >/dev/null
cmake --build build-tsan --parallel "$jobs" --target engine_tests

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
build-tsan/engine/engine_tests --gtest_filter='Gnss*:SigilDataCollector*:Passes.*' --gtest_repeat=5 --gtest_brief=1

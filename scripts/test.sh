#!/usr/bin/env bash
# Builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
# Usage: scripts/test.sh [ctest arguments, e.g. -L qdf]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/deps.sh

# Every tracked C and C++ source follows the tree's .clang-format files.
scripts/check_format.sh

jobs="$(nproc 2>/dev/null || echo 4)"
cmake -S . -B build -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUITE_WERROR=ON \
  -DSUITE_SANITIZE=ON \
  -DSUITE_BUILD_TESTS=ON >/dev/null
cmake --build build --parallel "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 600 "$@"

# The threaded code's tests under ThreadSanitizer (a tree of its own).
if [ $# -eq 0 ]; then
  scripts/tsan.sh
fi

# Fuzz targets run briefly when clang is present (they are built in a tree of their own).
if [ -x scripts/fuzz.sh ] && command -v clang++ >/dev/null 2>&1 && [ $# -eq 0 ]; then
  scripts/fuzz.sh
fi

#!/usr/bin/env bash
# Checks that the project's own C and C++ sources follow the tree's .clang-format files
# (vorna/ has its own). Usage: scripts/check_format.sh [--fix]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

formatter="$(command -v clang-format-14 || command -v clang-format || true)"
if [ -z "$formatter" ]; then
  echo "clang-format is not installed (scripts/deps.sh installs it)" >&2
  exit 1
fi

mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
jobs="$(nproc 2>/dev/null || echo 4)"
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$jobs" "$formatter" -i
  exit 0
fi

report="$(mktemp)"
trap 'rm -f "$report"' EXIT
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$jobs" "$formatter" --dry-run -Werror 2>"$report"; then
  grep -E '^[^ ]+:[0-9]+:[0-9]+: (error|warning):' "$report" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /' >&2
  echo "scripts/check_format.sh --fix formats them" >&2
  exit 1
fi
echo "formatting: ${#files[@]} files follow .clang-format"

#!/usr/bin/env bash
# Runs a command on a private X server of 1366x768 with the openbox window manager, as a user's
# ordinary screen would be: the window manager places, sizes and decorates the windows.
# Usage: scripts/xvfb_wm_run.sh COMMAND [ARGUMENTS...]
# The server picks a free display itself (-displayfd), so several runs can start at once.
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGUMENTS...]" >&2
  exit 2
fi

geometry="${SUITE_SCREEN_GEOMETRY:-1366x768x24}"
workdir="$(mktemp -d "${TMPDIR:-/tmp}/xvfb-wm.XXXXXX")"
xvfb_pid=""
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT

mkfifo "$workdir/displayfd"
Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp -noreset 3>"$workdir/displayfd" \
  >"$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
if ! read -r -t 30 display <"$workdir/displayfd" || [ -z "$display" ]; then
  echo "$0: the X server did not start" >&2
  cat "$workdir/xvfb.log" >&2 || true
  exit 1
fi
export DISPLAY=":$display"

if command -v openbox >/dev/null 2>&1; then
  openbox --sm-disable >"$workdir/wm.log" 2>&1 &
  wm_pid=$!
  # The window manager owns the screen once it has selected the root window's substructure
  # events; give it a moment so that the first window is managed.
  for _ in $(seq 1 50); do
    if command -v xprop >/dev/null 2>&1 && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
      break
    fi
    sleep 0.1
  done
else
  echo "$0: openbox is not installed; running without a window manager" >&2
fi

set +e
"$@"
status=$?
set -e
exit "$status"

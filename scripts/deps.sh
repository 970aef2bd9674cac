#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the programs need.
# Idempotent: quiet and fast when everything is already present.
set -euo pipefail

packages=(
  cmake ninja-build ccache g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  libxml2-dev libxslt1-dev libxml2-utils
  libsqlite3-dev
  locales
  libeigen3-dev
  libgeographiclib-dev
  libgdal-dev
  libproj-dev
  gdal-bin
  qt6-base-dev
  qt6-svg-dev
  libqscintilla2-qt6-dev
  libqt6opengl6-dev
  xvfb xauth openbox x11-utils xdotool
  adwaita-icon-theme
  libjs-chart.js chromium-headless-shell
  rtklib
  python3-nmea2
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Runs a command as root: directly when this is root, else through sudo. Without sudo the script
# says what it needed and stops.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "deps.sh: '$*' needs root, and sudo is not installed; run this script as root" >&2
    exit 1
  fi
}

# The number-conversion tests also run under a comma-decimal locale.
ensure_test_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    if ! as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null; then
      echo "deps.sh: localedef could not build the locale de_DE.UTF-8 the tests need" >&2
      exit 1
    fi
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  ensure_test_locale
  exit 0
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
as_root apt-get update -qq
as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
ensure_test_locale

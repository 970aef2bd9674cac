#!/bin/sh
# Installs the build tree into a folder of its own, runs the tests of the installed program on it,
# then removes it.
# Usage: installed_program_test.sh PREFIX CMAKE BUILD_TREE TEST_PROGRAM
set -eu
prefix=$1
cmake=$2
build=$3
tests=$4
rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
status=0
SUITE_INSTALLED_PREFIX="$prefix" "$tests" --gtest_filter='ProgramScreenTest.*Installed*' || status=$?
rm -rf "$prefix"
exit "$status"

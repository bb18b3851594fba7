#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test under Wine.
#   scripts/test.sh [ctest options...]      e.g. scripts/test.sh -R Launcher
# BUILD_DIR picks another build folder (default: build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=$(nproc)

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" -j "$jobs"

. "$root/scripts/wine-env.sh"
wine_env_start "$build"

status=0
# Under full parallel load Wine now and then crashes a test program while it
# exits, after every test in it has passed (seen in programs that share no
# code). A test that fails is run once more; a real fault fails both times,
# and CTest's output still shows the first failure.
ctest --test-dir "$build" --output-on-failure -j "$jobs" --repeat until-pass:2 "$@" || status=$?

if [ $# -eq 0 ] && [ -f "$root/scripts/fuzz.sh" ]; then
  bash "$root/scripts/fuzz.sh" --bounded || status=1
fi
exit $status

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

status=0
# The native fuzz targets, a fixed number of executions each, first: so
# that CTest's summary is the last thing printed.
if [ $# -eq 0 ]; then
  bash "$root/scripts/fuzz.sh" --bounded || status=1
fi

. "$root/scripts/wine-env.sh"
wine_env_start "$build"

# Under full parallel load Wine now and then crashes a test program while it
# exits, after every test in it has passed (seen in programs that share no
# code). A test that fails is run once more; a real fault fails both times,
# and CTest's output still shows the first failure.
ctest --test-dir "$build" --output-on-failure -j "$jobs" --repeat until-pass:2 "$@" || status=$?

exit $status

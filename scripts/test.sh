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
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@" || status=$?

if [ $# -eq 0 ] && [ -f "$root/scripts/fuzz.sh" ]; then
  bash "$root/scripts/fuzz.sh" --bounded || status=1
fi
exit $status

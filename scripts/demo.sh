#!/usr/bin/env bash
# The main job: builds everything and runs the programs on sample
# installations made on the spot, inside a throwaway Wine prefix in the
# build folder.
#   scripts/demo.sh [--windows]
#     --windows  run the uninstaller with its windows on the virtual display,
#                answer them as a person would and save screenshots
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
export DEMO_WINDOWS=0
for arg in "$@"; do
  case "$arg" in
    --windows) DEMO_WINDOWS=1 ;;
    *) echo "usage: scripts/demo.sh [--windows]" >&2; exit 2 ;;
  esac
done

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

. "$root/scripts/wine-env.sh"
# A throwaway prefix: the demo never touches the test prefix.
rm -rf "$build/demo"
mkdir -p "$build/demo"
wine_env_start "$build/demo"

export DEMO_ROOT="$root" DEMO_BUILD="$build" DEMO_DIR="$build/demo"
for part in record uninstaller plan setup launcher; do
  if [ -f "$root/scripts/demo/$part.sh" ]; then
    echo "== $part"
    bash "$root/scripts/demo/$part.sh"
  fi
done

# The setup's wizard, driven through its pages, with a screenshot of each.
echo "== wizard"
bash "$root/scripts/demo/wizard.sh"

#!/usr/bin/env bash
# Boots or stops the Wine prefix in which tests run under another Windows
# version; CTest runs it before and after those tests.
#   scripts/wine-version-prefix.sh boot VERSION PREFIX   # win98, winxp, ... or default
#   scripts/wine-version-prefix.sh stop PREFIX
# The first boot makes the prefix (about 12 s here); later ones only start
# its server. DISPLAY, WINEDEBUG and WINEDLLOVERRIDES come from the caller.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/wine-env.sh"

case ${1:-} in
  boot)
    version=$2
    [ "$version" = default ] && version=
    wine_env_boot_prefix "$3" "$version"
    echo "booted $3 ($2)"
    ;;
  stop)
    WINEPREFIX=$2 wineserver -k </dev/null >/dev/null 2>&1 || true
    ;;
  *)
    echo "usage: $0 boot VERSION PREFIX | stop PREFIX" >&2
    exit 2
    ;;
esac

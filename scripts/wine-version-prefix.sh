#!/usr/bin/env bash
# The Wine prefix and X display in which tests run under another Windows
# version; CTest boots it before the version's first test, runs each test
# through it and stops it after the last.
#   scripts/wine-version-prefix.sh boot VERSION PREFIX   # win98, winxp, ... or default
#   scripts/wine-version-prefix.sh run PREFIX PROGRAM [ARGUMENTS...]
#   scripts/wine-version-prefix.sh stop PREFIX
# Each prefix gets an Xvfb display of its own: Wine's virtual desktops of
# two prefixes on one display cover each other, and a program that reads
# the screen then reads the other desktop. The first boot makes the prefix
# (about 12 s here); later ones only start its display and server.
# WINEDEBUG and WINEDLLOVERRIDES come from the caller.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/wine-env.sh"

case ${1:-} in
  boot)
    version=$2
    prefix=$3
    [ "$version" = default ] && version=
    mkdir -p "$prefix"
    wine_env_stop_prefix "$prefix"  # what a run cut short left
    wine_env_start_display
    echo "$DISPLAY" >"$prefix/.display"
    echo "$wine_env_xvfb_pid" >"$prefix/.xvfb-pid"
    wine_env_boot_prefix "$prefix" "$version"
    echo "booted $prefix ($2) on display $DISPLAY"
    ;;
  run)
    export WINEPREFIX=$2
    DISPLAY=$(cat "$WINEPREFIX/.display")
    export DISPLAY
    shift 2
    exec wine "$@"
    ;;
  stop)
    wine_env_stop_prefix "$2"
    ;;
  *)
    echo "usage: $0 boot VERSION PREFIX | run PREFIX PROGRAM [ARGUMENTS...] | stop PREFIX" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# Demo part: packs the example manifest into a copy of the uninstaller (or,
# before the uninstaller exists, of any file), shows the record back, and
# shows that a single changed byte is refused.
# Needs DEMO_ROOT, DEMO_BUILD, DEMO_DIR and a running Wine environment.
set -euo pipefail
tool="$DEMO_BUILD/bin/recordtool.exe"
manifest="$DEMO_ROOT/tools/record_tool/example_manifest.txt"
work="$DEMO_DIR/record"
mkdir -p "$work"

winpath() { printf 'Z:%s' "${1//\//\\}"; }
recordtool() { wine "$tool" "$@" </dev/null; }

base="$DEMO_BUILD/bin/uninstaller.exe"
[ -f "$base" ] || base="$tool"
cp "$base" "$work/uninstaller.exe"
echo "packing $(basename "$manifest") into a copy of $(basename "$base")"
recordtool pack "$(winpath "$manifest")" "$(winpath "$work/uninstaller.exe")" \
  "$(winpath "$work/installed.exe")"
echo "base $(stat -c %s "$work/uninstaller.exe") bytes, installed copy $(stat -c %s "$work/installed.exe") bytes"
echo "-- show:"
recordtool show "$(winpath "$work/installed.exe")" | tr -d '\r'

# Flip one bit in the middle of the record body: show must refuse it.
size=$(stat -c %s "$work/installed.exe")
at=$(( ($(stat -c %s "$work/uninstaller.exe") + size - 4) / 2 ))
cp "$work/installed.exe" "$work/damaged.exe"
byte=$(od -An -tu1 -j "$at" -N1 "$work/damaged.exe" | tr -d ' ')
printf "$(printf '\\%03o' $(( byte ^ 1 )))" | dd of="$work/damaged.exe" bs=1 seek="$at" conv=notrunc status=none
echo "-- show after changing byte $at:"
if recordtool show "$(winpath "$work/damaged.exe")" 2>&1 | tr -d '\r'; then
  echo "record: the damaged copy was accepted" >&2
  exit 1
fi
echo "-- the damaged copy was refused, as it must be"

#!/usr/bin/env bash
# Demo of the uninstall plan: a sample mod installation with a shared file,
# a backup, a read-only file, a file another program holds open and a
# registry key with a subkey the record does not list. uninstallplan.exe
# says what an uninstall would do, then the uninstaller runs silently and
# what is left is shown: exactly what the plan said would stay.
# Run by scripts/demo.sh (DEMO_BUILD, DEMO_DIR and a running Wine
# environment: DISPLAY, WINEPREFIX).
set -euo pipefail
: "${DEMO_BUILD:?}" "${DEMO_DIR:?}" "${WINEPREFIX:?}" "${DISPLAY:?}"

winpath() { echo "Z:$1" | tr / '\\'; }
quiet() { "$@" </dev/null >/dev/null 2>&1; }

root="$WINEPREFIX/drive_c/PlanDemo"
rootwin='C:\PlanDemo'
rm -rf "$root"
mkdir -p "$root/mod/maps" "$root/mod/saves" "$root/system" "$root/backup"
echo "[mod]" > "$root/mod/mod.ini"
echo "map" > "$root/mod/maps/map01.map"
echo "read me" > "$root/mod/readme.txt"
echo "saved game" > "$root/mod/saves/slot1.sav"
echo "shared library" > "$root/system/veltra.dll"
echo "original" > "$root/backup/old.dll"
quiet wine attrib +r "$rootwin\\mod\\readme.txt"
shared='HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs'
quiet wine reg add "$shared" /v "$rootwin\\system\\veltra.dll" /t REG_DWORD /d 3 /f
quiet wine reg add 'HKCU\Software\Veltra Plan Demo' /v InstallDir /d "$rootwin\\mod" /f
quiet wine reg add 'HKCU\Software\Veltra Plan Demo\Added By The Player' /f

manifest="$DEMO_DIR/plan-manifest.txt"
cat > "$manifest" <<MANIFEST
product = Veltra Plan Demo
pre-uninstall-mode = 100
Shared:
$rootwin\\system\\veltra.dll
Backups:
$rootwin\\backup\\old.dll | $rootwin\\system\\old.dll | 65536 | 0 | 0 | 0
Files:
$rootwin\\mod\\mod.ini
$rootwin\\mod\\readme.txt
$rootwin\\mod\\maps\\map01.map
$rootwin\\mod\\saves\\slot1.sav
Directories:
$rootwin\\mod\\maps
$rootwin\\mod\\saves
$rootwin\\mod
Registry:
key HKCU\\Software\\Veltra Plan Demo delete
  value InstallDir delete
MANIFEST
installed="$root/uninstall.exe"
quiet wine "$DEMO_BUILD/bin/recordtool.exe" pack "$(winpath "$manifest")" \
  "$(winpath "$DEMO_BUILD/bin/uninstaller.exe")" "$(winpath "$installed")"

holder_out="$DEMO_DIR/plan_holder.out"
wine "$DEMO_BUILD/test-bin/file_holder.exe" "$rootwin\\mod\\saves\\slot1.sav" 60 \
  </dev/null >"$holder_out" 2>&1 &
holder_pid=$!
stop_holder() { kill "$holder_pid" 2>/dev/null || true; wait "$holder_pid" 2>/dev/null || true; }
trap 'stop_holder' EXIT
for _ in $(seq 100); do grep -q holding "$holder_out" 2>/dev/null && break; sleep 0.1; done

echo "uninstallplan.exe $rootwin\\uninstall.exe (slot1.sav is held open by another program):"
wine "$DEMO_BUILD/bin/uninstallplan.exe" "$(winpath "$installed")" </dev/null | tr -d '\r' |
  sed 's/^/  /'

echo "running the uninstaller silently: uninstall.exe /SILENT /NOREMOVE"
code=0
wine "$installed" /SILENT /NOREMOVE </dev/null >/dev/null 2>&1 || code=$?
echo "exit code: $code"
stop_holder
trap - EXIT

echo "left after the run:"
(cd "$root" && find . -mindepth 1 | sort | sed 's|^\./|  |')
count=$(wine reg query "$shared" /v "$rootwin\\system\\veltra.dll" </dev/null 2>/dev/null |
  tr -d '\r' | awk '/REG_DWORD/ { print $3 }')
echo "  use count of veltra.dll: ${count:-none}"
if quiet wine reg query 'HKCU\Software\Veltra Plan Demo'; then
  echo "  registry: HKCU\Software\Veltra Plan Demo is still there, below it:"
  wine reg query 'HKCU\Software\Veltra Plan Demo' /s </dev/null 2>/dev/null | tr -d '\r' |
    grep '^HKEY' | sed 's/^/    /'
fi

quiet wine reg delete "$shared" /v "$rootwin\\system\\veltra.dll" /f || true
quiet wine reg delete 'HKCU\Software\Veltra Plan Demo' /f || true
rm -rf "$root"
[ "$code" = 1 ]

#!/usr/bin/env bash
# Demo of the install side: builds the sample mod's setup from the example
# script and payload with setupbuilder, installs it silently into a sample
# game folder, shows what the written uninstaller's plan says, uninstalls it
# silently and shows that nothing of the mod is left.
# Run by scripts/demo.sh (DEMO_ROOT, DEMO_BUILD, DEMO_DIR and a running Wine
# environment: DISPLAY, WINEPREFIX).
set -euo pipefail
: "${DEMO_ROOT:?}" "${DEMO_BUILD:?}" "${DEMO_DIR:?}" "${WINEPREFIX:?}" "${DISPLAY:?}"

winpath() { echo "Z:$1" | tr / '\\'; }
quiet() { "$@" </dev/null >/dev/null 2>&1; }

example="$DEMO_ROOT/tools/setup_builder/example"
work="$DEMO_DIR/setup"
rm -rf "$work"
mkdir -p "$work/payload"
cp -r "$example/payload/." "$work/payload/"
# The launcher the script names is the one just built.
cp "$DEMO_BUILD/bin/launcher.exe" "$work/payload/launcher.exe"

game="$WINEPREFIX/drive_c/Games/Vormag Fulk"
gamewin='C:\Games\Vormag Fulk'
modwin="$gamewin\\Veltra"
rm -rf "$game"
mkdir -p "$game"
echo "the game" > "$game/vormag fulk.exe"
quiet wine reg add 'HKLM\Software\Vormag\Vormag Fulk' /v 'Install Path' /d "$gamewin" /f
quiet wine reg add 'HKLM\Software\Vormag\Vormag Fulk' /v 'Active Mod' /d 'none' /f

echo "setupbuilder build setup_script.txt payload setup.exe veltra-setup.exe"
wine "$DEMO_BUILD/bin/setupbuilder.exe" build "$(winpath "$example/setup_script.txt")" \
  "$(winpath "$work/payload")" "$(winpath "$DEMO_BUILD/bin/setup.exe")" \
  "$(winpath "$work/veltra-setup.exe")" </dev/null | tr -d '\r' | sed 's/^/  /'
echo "  setup.exe $(stat -c %s "$DEMO_BUILD/bin/setup.exe") bytes, veltra-setup.exe $(stat -c %s "$work/veltra-setup.exe") bytes"

show_state() {
  echo "$1:"
  (cd "$WINEPREFIX/drive_c/Games" && find "Vormag Fulk" | sort | sed 's/^/  /')
  local system="$WINEPREFIX/drive_c/windows/system32"
  for f in veltra_audio.dll d3dx.dll; do
    [ -e "$system/$f" ] && echo "  system32\\$f"
  done
  local count
  count=$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs' \
    /v 'C:\windows\system32\veltra_audio.dll' </dev/null 2>/dev/null | tr -d '\r' |
    awk '/REG_DWORD/ { print $3 }' || true)
  echo "  use count of veltra_audio.dll: ${count:-none}"
  quiet wine reg query 'HKCU\Software\Veltra' && echo "  registry: HKCU\\Software\\Veltra"
  echo "  registry: Active Mod = $(wine reg query 'HKLM\Software\Vormag\Vormag Fulk' /v 'Active Mod' \
    </dev/null 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p' || true)"
  quiet wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Veltra Mod' &&
    echo "  registry: Uninstall\\Veltra Mod (in the list of installed programs)"
  return 0
}

show_state "before"
echo "running veltra-setup.exe /SILENT"
code=0
wine "$work/veltra-setup.exe" /SILENT </dev/null >/dev/null 2>&1 || code=$?
echo "exit code: $code"
[ "$code" = 0 ] || exit 1
show_state "after the install"

echo "uninstallplan.exe $modwin\\uninstall.exe:"
wine "$DEMO_BUILD/bin/uninstallplan.exe" "$modwin\\uninstall.exe" </dev/null | tr -d '\r' |
  sed 's/^/  /'

echo "running the Uninstall entry's QuietUninstallString"
quiet_line=$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Veltra Mod' \
  /v QuietUninstallString </dev/null 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p' || true)
echo "  $quiet_line"
code=0
wine "$modwin\\uninstall.exe" /SILENT </dev/null >/dev/null 2>&1 || code=$?
echo "exit code: $code"
show_state "after the uninstall"
echo "(Active Mod keeps the value the setup overwrote; the uninstaller waits in its"
echo " folder for its deletion at the next start)"
[ "$code" = 1 ]

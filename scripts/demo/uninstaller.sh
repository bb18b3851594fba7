#!/usr/bin/env bash
# Demo of the uninstaller: a sample mod installation inside the throwaway
# prefix (files in subfolders, one read-only file, one file held open by
# another program so that it cannot be deleted), an installed uninstaller
# packed with the record tool, and a run of it. Prints what was there before,
# what is left after, and the exit code.
# With DEMO_WINDOWS=1 the run shows its windows on the virtual display; the
# UI driver answers them as a person would and screenshots of the progress
# and details dialogs go to $DEMO_BUILD/uninstaller-progress.png and
# $DEMO_BUILD/uninstaller-details.png. Otherwise the run is silent.
# Run by scripts/demo.sh (DEMO_ROOT, DEMO_BUILD, DEMO_DIR, DEMO_WINDOWS and a
# running Wine environment: DISPLAY, WINEPREFIX).
set -euo pipefail
: "${DEMO_BUILD:?}" "${DEMO_DIR:?}" "${WINEPREFIX:?}" "${DISPLAY:?}"
windows=${DEMO_WINDOWS:-0}

winpath() { echo "Z:$1" | tr / '\\'; }
uidriver() { wine "$DEMO_BUILD/test-bin/uidriver.exe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }

game="$WINEPREFIX/drive_c/Games/Vormag"
mod="$game/Veltra Mod"
modwin='C:\Games\Vormag\Veltra Mod'
rm -rf "$game"
mkdir -p "$mod/data/maps" "$mod/textures" "$mod/saves"
echo "[mod]"             > "$mod/mod.ini"
echo "units"             > "$mod/data/units.dat"
echo "map one"           > "$mod/data/maps/map01.map"
echo "map two"           > "$mod/data/maps/map02.map"
echo "sky"               > "$mod/textures/sky.bmp"
echo "read me"           > "$mod/readme.txt"
echo "saved game"        > "$mod/saves/slot1.sav"
wine attrib +r "$modwin\\readme.txt" </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Veltra Demo Mod' /v InstallDir /d "$modwin" /f </dev/null >/dev/null 2>&1

manifest="$DEMO_DIR/uninstaller-manifest.txt"
cat > "$manifest" <<MANIFEST
# The sample installation, as its installer would have recorded it.
product = Veltra Demo Mod
pre-uninstall-mode = 100
Shared:
Backups:
Files:
$modwin\\mod.ini
$modwin\\readme.txt
$modwin\\data\\units.dat
$modwin\\data\\maps\\map01.map
$modwin\\data\\maps\\map02.map
$modwin\\textures\\sky.bmp
$modwin\\saves\\slot1.sav
Directories:
$modwin\\data\\maps
$modwin\\data
$modwin\\textures
$modwin\\saves
$modwin
Registry:
key HKCU\\Software\\Veltra Demo Mod delete
  value InstallDir delete
MANIFEST
wine "$DEMO_BUILD/bin/recordtool.exe" pack "$(winpath "$manifest")" \
  "$(winpath "$DEMO_BUILD/bin/uninstaller.exe")" "$(winpath "$mod/uninstall.exe")" </dev/null
echo "installed uninstaller: $modwin\\uninstall.exe ($(stat -c %s "$mod/uninstall.exe") bytes)"

show_state() {
  echo "$1:"
  if [ -d "$mod" ]; then
    (cd "$game" && find "Veltra Mod" | sort | while read -r path; do
       extra=""
       # Wine keeps the read-only attribute as a missing write permission.
       [ -f "$path" ] && [ "$(stat -c %A "$path" | cut -c3)" = - ] && extra=" (read-only)"
       [ "$1" = before ] && [ "$path" = "Veltra Mod/saves/slot1.sav" ] && extra=" (held open)"
       [ "$path" = "Veltra Mod/uninstall.exe" ] && extra=" (the uninstaller; deleted at the next system start)"
       echo "  $path$extra"
     done)
  else
    echo "  (the mod folder is gone)"
  fi
  if wine reg query 'HKCU\Software\Veltra Demo Mod' </dev/null >/dev/null 2>&1; then
    echo "  registry: HKCU\\Software\\Veltra Demo Mod"
  else
    echo "  registry: no HKCU\\Software\\Veltra Demo Mod"
  fi
}

# Another program holds the saved game open, so it cannot be deleted.
holder_out="$DEMO_DIR/file_holder.out"
wine "$DEMO_BUILD/test-bin/file_holder.exe" "$modwin\\saves\\slot1.sav" 120 \
  </dev/null >"$holder_out" 2>&1 &
holder_pid=$!
stop_holder() { kill "$holder_pid" 2>/dev/null || true; wait "$holder_pid" 2>/dev/null || true; }
trap 'stop_holder' EXIT
for _ in $(seq 100); do grep -q holding "$holder_out" 2>/dev/null && break; sleep 0.1; done

show_state "before"

status=0
if [ "$windows" = 1 ]; then
  echo "running it with its windows"
  wine "$mod/uninstall.exe" </dev/null >/dev/null 2>&1 &
  run_pid=$!
  progress_shot="$DEMO_BUILD/uninstaller-progress.png"
  details_shot="$DEMO_BUILD/uninstaller-details.png"
  if uidriver wait "Veltra Uninstaller" --control IDNO --timeout 15000 >/dev/null; then
    echo "  asked: $(uidriver message "Veltra Uninstaller" --control IDNO)"
    echo "  answering Yes"
    uidriver click "Veltra Uninstaller" IDYES --control IDNO >/dev/null
  fi
  if uidriver wait-enabled "Veltra Uninstaller" IDC_CLOSE_BUTTON --control IDC_STATUS_LINE --timeout 30000 >/dev/null; then
    echo "  status line: $(uidriver text "Veltra Uninstaller" IDC_STATUS_LINE --control IDC_STATUS_LINE)"
    echo "  final message: $(uidriver text "Veltra Uninstaller" IDC_FINAL_MESSAGE --control IDC_STATUS_LINE | tr '\n' ' ')"
    sleep 0.5
    xwd -root -silent | convert xwd:- png:"$progress_shot"
    echo "  screenshot of the progress dialog: $progress_shot"
    if uidriver controls "Veltra Uninstaller" --control IDC_STATUS_LINE |
        awk -F'\t' -v id="$(uidriver id IDC_DETAILS_BUTTON)" '$1 == id && $3 == 1 { found = 1 } END { exit !found }'; then
      echo "  pressing Details..."
      uidriver click "Veltra Uninstaller" IDC_DETAILS_BUTTON --control IDC_STATUS_LINE >/dev/null
      uidriver wait "Details" --control IDC_DETAILS_TEXT --timeout 10000 >/dev/null
      # Wine on a bare X server leaves a window opened right over the
      # centred progress dialog undrawn until it moves; drag it aside a bit.
      uidriver move "Details" 120,90 --control IDC_DETAILS_TEXT >/dev/null
      sleep 0.5
      xwd -root -silent | convert xwd:- png:"$details_shot"
      echo "  screenshot of the details dialog: $details_shot"
      echo "  details:"
      uidriver text "Details" IDC_DETAILS_TEXT --control IDC_DETAILS_TEXT | sed 's/^/    /'
      uidriver click "Details" IDOK --control IDC_DETAILS_TEXT >/dev/null
      uidriver wait-gone "Details" --control IDC_DETAILS_TEXT --timeout 5000 >/dev/null || true
    else
      echo "  nothing failed, so there is no Details button"
    fi
    echo "  pressing Close"
    uidriver click "Veltra Uninstaller" IDC_CLOSE_BUTTON --control IDC_STATUS_LINE >/dev/null
  else
    echo "  the progress dialog did not finish in time"
  fi
  for _ in $(seq 300); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$run_pid" 2>/dev/null; then
    echo "  the uninstaller did not end; stopping it"
    kill "$run_pid" 2>/dev/null || true
    status=1
  fi
  code=0
  wait "$run_pid" || code=$?
else
  echo "running it silently: uninstall.exe /SILENT"
  code=0
  wine "$mod/uninstall.exe" /SILENT </dev/null >/dev/null 2>&1 || code=$?
fi
echo "exit code: $code"
[ "$code" = 1 ] || status=1

stop_holder
trap - EXIT
show_state "after"
exit $status

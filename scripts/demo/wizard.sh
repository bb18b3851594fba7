#!/usr/bin/env bash
# Demo of the setup's wizard: builds the sample mod's setup from the example
# script and payload, runs it with its windows and goes through its four
# pages as a player would (Next, Next, Cancel on the progress page answered
# No, Finish without starting the mod), saving a screenshot of each page to
# $DEMO_BUILD/wizard-welcome.png, -folder.png, -progress.png and
# -finish.png. Then the written uninstaller removes the mod silently.
# Run by scripts/demo.sh (DEMO_ROOT, DEMO_BUILD, DEMO_DIR and a running Wine
# environment: DISPLAY, WINEPREFIX).
set -euo pipefail
: "${DEMO_ROOT:?}" "${DEMO_BUILD:?}" "${DEMO_DIR:?}" "${WINEPREFIX:?}" "${DISPLAY:?}"

winpath() { echo "Z:$1" | tr / '\\'; }
quiet() { "$@" </dev/null >/dev/null 2>&1; }
uidriver() { wine "$DEMO_BUILD/test-bin/uidriver.exe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
shot() { sleep 0.5; xwd -root -silent | convert xwd:- png:"$1"; echo "  screenshot: $1"; }

caption="Veltra Setup"
# Control ids of the pages (setup/wizard/wizard_ids.h).
welcome_text=3101 folder_edit=3201 folder_free=3204 progress_bar=3302 finish_text=3401
finish_start=3402 next=1 cancel=2 no=7

example="$DEMO_ROOT/tools/setup_builder/example"
work="$DEMO_DIR/wizard"
rm -rf "$work"
mkdir -p "$work/payload"
cp -r "$example/payload/." "$work/payload/"
cp "$DEMO_BUILD/bin/launcher.exe" "$work/payload/launcher.exe"
# More maps, so that the progress page is seen at work.
mkdir -p "$work/payload/maps/extra"
for i in $(seq 1000 3999); do head -c 4000 /dev/urandom > "$work/payload/maps/extra/$i.map"; done

game="$WINEPREFIX/drive_c/Games/Vormag Wizard"
gamewin='C:\Games\Vormag Wizard'
rm -rf "$game"
mkdir -p "$game"
echo "the game" > "$game/vormag fulk.exe"
quiet wine reg add 'HKLM\Software\Vormag\Vormag Fulk' /v 'Install Path' /d "$gamewin" /f

wine "$DEMO_BUILD/bin/setupbuilder.exe" build "$(winpath "$example/setup_script.txt")" \
  "$(winpath "$work/payload")" "$(winpath "$DEMO_BUILD/bin/setup.exe")" \
  "$(winpath "$work/veltra-setup.exe")" </dev/null >/dev/null
echo "running veltra-setup.exe with its windows"
wine "$work/veltra-setup.exe" </dev/null >/dev/null 2>&1 &
run_pid=$!
status=0

if uidriver wait "$caption" --control $welcome_text --timeout 20000 >/dev/null; then
  echo "Welcome:"
  uidriver text "$caption" $welcome_text --control $welcome_text | sed 's/^/  /'
  shot "$DEMO_BUILD/wizard-welcome.png"
  uidriver click "$caption" $next --control $welcome_text >/dev/null
fi
if uidriver wait "$caption" --control $folder_edit --timeout 10000 >/dev/null; then
  echo "Folder: $(uidriver text "$caption" $folder_edit --control $folder_edit)," \
       "free: $(uidriver text "$caption" $folder_free --control $folder_edit)"
  shot "$DEMO_BUILD/wizard-folder.png"
  uidriver click "$caption" $next --control $folder_edit >/dev/null
fi
if uidriver wait "$caption" --control $progress_bar --timeout 10000 >/dev/null; then
  # Cancel asks first, and the installation waits for the answer: time for
  # a picture of the page at work. No lets it go on.
  echo "Progress: pressing Cancel"
  uidriver click "$caption" $cancel --control $progress_bar >/dev/null || true
  if uidriver wait "$caption" --control $no --timeout 10000 >/dev/null; then
    echo "  asked: $(uidriver message "$caption" --control $no)"
    # Wine on a bare X server leaves a window opened right over another
    # undrawn until it moves: the question goes below the page.
    uidriver move "$caption" 0,200 --control $no >/dev/null
    shot "$DEMO_BUILD/wizard-progress.png"
    echo "  answering No"
    uidriver click "$caption" $no --control $no >/dev/null
  fi
fi
if uidriver wait "$caption" --control $finish_text --timeout 60000 >/dev/null; then
  echo "Finish:"
  uidriver text "$caption" $finish_text --control $finish_text | sed 's/^/  /'
  shot "$DEMO_BUILD/wizard-finish.png"
  # Untick "Start the mod now": the demo has no game to start.
  uidriver click "$caption" $finish_start --control $finish_text >/dev/null
  uidriver click "$caption" $next --control $finish_text >/dev/null
else
  echo "  the wizard did not reach its last page"
  status=1
fi
for _ in $(seq 300); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.1; done
code=0
wait "$run_pid" || code=$?
echo "exit code: $code"
[ "$code" = 0 ] || status=1

if [ -f "$game/Veltra/uninstall.exe" ]; then
  echo "uninstalling it again silently"
  quiet wine "$game/Veltra/uninstall.exe" /SILENT || true
fi
rm -rf "$game"
exit $status

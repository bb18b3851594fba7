#!/usr/bin/env bash
# Demo of the launcher: a sample game folder with a mod folder inside
# DEMO_DIR, a splash picture made on the spot, a fake game that switches the
# screen from 1024x768 to 800x600 three seconds after it starts. Saves a
# screenshot of the splash to $DEMO_BUILD/launcher-splash.png.
# Run by scripts/demo.sh (DEMO_ROOT, DEMO_BUILD, DEMO_DIR and a running Wine
# environment: DISPLAY, WINEPREFIX).
set -euo pipefail
: "${DEMO_BUILD:?}" "${DEMO_DIR:?}" "${WINEPREFIX:?}" "${DISPLAY:?}"

game="$DEMO_DIR/launcher/Vormag"
mod="$game/Sample Mod"
shot="$DEMO_BUILD/launcher-splash.png"
rm -rf "$DEMO_DIR/launcher"
mkdir -p "$mod"
cp "$DEMO_BUILD/bin/launcher.exe" "$mod/launcher.exe"
cp "$DEMO_BUILD/test-bin/fake_game.exe" "$game/vfulk.exe"

# The splash: a 509x384 picture, a Windows bitmap without extension. The
# caption is drawn only when ImageMagick has a font to draw it with.
text=()
font=$(convert -list font 2>/dev/null | awk '/Font:/ { print $2; exit }')
if [ -n "$font" ]; then
  text=(-font "$font" -fill white -gravity center -pointsize 40 -annotate 0 "Sample Mod")
fi
convert -size 509x384 gradient:'#1b3a6b-#6bb0e0' \
  -fill '#f0c419' -draw 'circle 420,80 460,80' \
  -fill '#2e5e2e' -draw 'rectangle 0,300 508,383' \
  "${text[@]}" BMP3:"$mod/spl_scr"

winpath() { echo "Z:$1" | tr / '\\'; }

echo "game folder: $(winpath "$game")"
echo "mod folder:  $(winpath "$mod")"
echo "files beside the launcher: $(cd "$mod" && ls | tr '\n' ' ')"

echo "starting the launcher; the fake game (vfulk.exe) switches the screen from 1024x768"
echo "to 800x600 three seconds after it was started, and the splash closes on its next tick"
start=$EPOCHREALTIME
FAKE_GAME_RESOLUTION=800x600 FAKE_GAME_DELAY=3000 \
  wine "$mod/launcher.exe" </dev/null >/dev/null 2>&1 &
launcher_pid=$!

# The picture carries its working name once the splash is up.
for _ in $(seq 100); do
  [ -f "$mod/spl_scr.bmp" ] && break
  sleep 0.05
done
sleep 0.8
echo "while the splash shows: $(cd "$mod" && ls | tr '\n' ' ')"
xwd -root -silent | convert xwd:- png:"$shot"
echo "screenshot: $shot"

# The launcher ends on the game's switch; 40 s is well past its own limit.
status=0
for _ in $(seq 400); do
  kill -0 "$launcher_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$launcher_pid" 2>/dev/null; then
  echo "launcher still running after 40 s; ending it"
  kill "$launcher_pid" 2>/dev/null || true
  status=1
fi
wait "$launcher_pid" 2>/dev/null || true
awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "launcher ran %.1f s\n", b - a }'

log="$game/vfulk.exe.log"
for _ in $(seq 50); do [ -f "$log" ] && break; sleep 0.1; done
if [ -f "$log" ]; then
  echo "the game was started:"
  sed 's/\r$//; s/^/  /' "$log"
else
  echo "the game was not started"
  status=1
fi
echo "after the launcher: $(cd "$mod" && ls | tr '\n' ' ')"
[ -f "$mod/spl_scr" ] && [ ! -f "$mod/spl_scr.bmp" ] || status=1
# Let the fake game put the screen back before the next demo part.
sleep 2.5
exit $status

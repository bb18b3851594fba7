# Sourced by the project's commands: gives them a private X display and a
# private Wine prefix inside the build folder, and tears both down on exit.
#   wine_env_start BUILD_DIR
# exports DISPLAY, WINEPREFIX, WINEDEBUG and stops everything it started when
# the calling shell exits, the servers of BUILD_DIR/wineprefix-* included.

wine_env_stop() {
  if [ -n "${WINEPREFIX:-}" ]; then
    wineserver -k </dev/null >/dev/null 2>&1 || true
  fi
  # The prefixes of other Windows versions that tests booted (normally
  # stopped by the tests themselves).
  local prefix
  for prefix in "${wine_env_build:-/nonexistent}"/wineprefix-*/; do
    [ -d "$prefix" ] || continue
    WINEPREFIX=${prefix%/} wineserver -k </dev/null >/dev/null 2>&1 || true
  done
  if [ -n "${wine_env_xvfb_pid:-}" ]; then
    kill "$wine_env_xvfb_pid" 2>/dev/null || true
    wait "$wine_env_xvfb_pid" 2>/dev/null || true
  fi
}

wine_env_start_display() {
  local n
  for n in $(seq 90 190); do
    [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    wine_env_xvfb_pid=$!
    local i
    for i in $(seq 50); do
      [ -e "/tmp/.X11-unix/X${n}" ] && { export DISPLAY=":$n"; return 0; }
      kill -0 "$wine_env_xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$wine_env_xvfb_pid" 2>/dev/null || true
    wine_env_xvfb_pid=
  done
  echo "wine-env: no free X display" >&2
  return 1
}

# wine_env_boot_prefix PREFIX [VERSION]
# Exports WINEPREFIX=PREFIX, makes the prefix once (virtual desktop, no crash
# debugger, and the Windows version Wine reports when VERSION is given:
# win98, winxp, ...), then starts its persistent server and boots it. Every
# Wine program here has its standard streams on /dev/null, so that the
# prefix's services, which inherit them, hold no caller's pipe open.
wine_env_boot_prefix() {
  export WINEPREFIX=$1
  local version=${2:-}
  mkdir -p "$WINEPREFIX"
  if [ ! -f "$WINEPREFIX/.configured" ]; then
    wineserver -p </dev/null >/dev/null 2>&1 || true
    wineboot -i </dev/null >/dev/null 2>&1
    # The virtual desktop lets programs change the screen resolution;
    # a crash ends the program at once instead of starting the debugger.
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f </dev/null >/dev/null 2>&1
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d 'no-debugger.exe' /f </dev/null >/dev/null 2>&1
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /d 1 /f </dev/null >/dev/null 2>&1
    if [ -n "$version" ]; then
      wine reg add 'HKCU\Software\Wine' /v Version /d "$version" /f </dev/null >/dev/null 2>&1
    fi
    wineserver -k </dev/null >/dev/null 2>&1 || true
    touch "$WINEPREFIX/.configured"
  fi
  wineserver -p </dev/null >/dev/null 2>&1 || true
  wineboot </dev/null >/dev/null 2>&1
}

wine_env_start() {
  local build=$1
  wine_env_build=$build
  trap wine_env_stop EXIT
  wine_env_start_display
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  wine_env_boot_prefix "$build/wineprefix"
}

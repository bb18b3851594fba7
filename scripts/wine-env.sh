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
    [ -d "$prefix" ] && wine_env_stop_prefix "${prefix%/}"
  done
  if [ -n "${wine_env_xvfb_pid:-}" ]; then
    kill "$wine_env_xvfb_pid" 2>/dev/null || true
    wait "$wine_env_xvfb_pid" 2>/dev/null || true
  fi
}

# Starts an Xvfb on a display number it picks itself (-displayfd: no race
# with others starting displays at the same time) and exports DISPLAY.
wine_env_start_display() {
  local ready i
  ready=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$ready" </dev/null >/dev/null 2>&1 &
  wine_env_xvfb_pid=$!
  for i in $(seq 50); do
    # The display's number, written once it accepts clients.
    if [ -s "$ready" ]; then
      export DISPLAY=":$(tr -dc 0-9 <"$ready")"
      rm -f "$ready"
      return 0
    fi
    kill -0 "$wine_env_xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$wine_env_xvfb_pid" 2>/dev/null || true
  wine_env_xvfb_pid=
  rm -f "$ready"
  echo "wine-env: no X display" >&2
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

# wine_env_stop_prefix PREFIX
# Stops the prefix's server and the X display recorded beside it (a prefix
# of its own display: see scripts/wine-version-prefix.sh).
wine_env_stop_prefix() {
  local prefix=$1
  WINEPREFIX=$prefix wineserver -k </dev/null >/dev/null 2>&1 || true
  if [ -f "$prefix/.xvfb-pid" ] && [ -f "$prefix/.display" ]; then
    local pid
    pid=$(cat "$prefix/.xvfb-pid")
    # Only the Xvfb that was started for it, not a process that took its id.
    if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q '^Xvfb -displayfd '; then
      kill "$pid" 2>/dev/null || true
    fi
  fi
  rm -f "$prefix/.xvfb-pid" "$prefix/.display"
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

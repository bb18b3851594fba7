#!/usr/bin/env bash
# Installs what the build and the tests need, once. Safe to run again: it
# does nothing when every package is present.
set -euo pipefail

packages=(g++-mingw-w64-i686 binutils-mingw-w64-i686 cmake googletest
          wine wine32:i386 xvfb xauth x11-apps imagemagick xdotool
          clang libclang-rt-14-dev libz-mingw-w64-dev zlib1g-dev)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

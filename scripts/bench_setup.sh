#!/usr/bin/env bash
# Benchmark of the setup program (not part of the tests).
#   scripts/bench_setup.sh
# Makes payloads of N small files in folders of 500, builds a setup for each
# with setupbuilder, and times, alternately within one run and on the same
# files, the silent setup ("/SILENT /DIR=...") and a floor that copies the
# same files from the uncompressed payload folder with one
# CreateFileA/WriteFile/CloseHandle each (bench_install_floor). A setup of
# one file gives the programs' start and end, left out of the time per file.
# Everything happens in a throwaway Wine prefix in the build folder.
# Environment: BENCH_SIZES (default "1000 10000 50000"), BENCH_ROUNDS
# (default 5), BUILD_DIR.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
sizes=${BENCH_SIZES:-"1000 10000 50000"}
rounds=${BENCH_ROUNDS:-5}
per_folder=500

bash "$root/scripts/setup.sh"
mkdir -p "$build"
if ! { cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" &&
       cmake --build "$build" -j "$(nproc)"; } >"$build/bench-setup-build.log" 2>&1; then
  tail -30 "$build/bench-setup-build.log" >&2
  echo "bench: the build failed (whole log: $build/bench-setup-build.log)" >&2
  exit 1
fi
setup=$build/bin/setup.exe
builder=$build/bin/setupbuilder.exe
starter=$build/test-bin/bench_starter.exe
floor=$build/test-bin/bench_install_floor.exe
for f in "$setup" "$builder" "$starter" "$floor"; do
  [ -f "$f" ] || { echo "bench: $f is missing" >&2; exit 1; }
done

. "$root/scripts/wine-env.sh"
work=$build/bench-setup
rm -rf "$work"
mkdir -p "$work"
wine_env_start "$work"
drive_c=$WINEPREFIX/drive_c

winpath() { printf 'Z:%s' "${1//\//\\}"; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Payload, script, setup and the floor's lists of one size: $1 size.
prepare() {
  local n=$1 dir=$work/n$1
  mkdir -p "$dir/payload"
  awk -v n="$n" -v per="$per_folder" -v d="$dir/payload" 'BEGIN {
    for (i = 0; i < n; i += per) printf "%s/part%03d\n", d, int(i / per)
  }' | xargs mkdir -p
  awk -v n="$n" -v per="$per_folder" -v d="$dir/payload" 'BEGIN {
    for (i = 0; i < n; i++) {
      f = sprintf("%s/part%03d/file%05d.dat", d, int(i / per), i)
      printf "small file %d of the benchmark payload, with a line of text\n", i > f
      close(f)
    }
  }'
  cat > "$dir/script.txt" <<SCRIPT
product = Bench $n
version = 1.0
target = C:\\bench\\setup$n
uninstall-entry = no
Files:
recursive *.dat
SCRIPT
  wine "$builder" build "$(winpath "$dir/script.txt")" "$(winpath "$dir/payload")" \
    "$(winpath "$setup")" "$(winpath "$dir/setup.exe")" </dev/null >/dev/null
  # Paths reach awk through the environment: -v would read their backslashes
  # as escapes.
  BENCH_TARGET='C:\bench\floor'"$n" BENCH_SOURCE=$(winpath "$dir/payload") \
  awk -v n="$n" -v per="$per_folder" 'BEGIN {
    t = ENVIRON["BENCH_TARGET"]; s = ENVIRON["BENCH_SOURCE"]
    printf "%s\r\n", t > "/dev/stderr"
    for (i = 0; i < n; i += per) printf "%s\\part%03d\r\n", t, int(i / per) > "/dev/stderr"
    for (i = 0; i < n; i++)
      printf "%s\\part%03d\\file%05d.dat|%s\\part%03d\\file%05d.dat\r\n", s, int(i / per), i, t, int(i / per), i
  }' > "$dir/files.txt" 2> "$dir/folders.txt"
}

timed() {
  local out
  out=$(wine "$starter" "$@" </dev/null 2>/dev/null | tr -d '\r' | grep '^ms=')
  [ -n "$out" ] || { echo "bench: no timing for $*" >&2; exit 1; }
  grep -q 'exit=0 ' <<<"$out" || { echo "bench: $* failed: $out" >&2; exit 1; }
  sed 's/.*ms=\([0-9.]*\).*/\1/' <<<"$out"
}

# One run of a program on size $2: prints the milliseconds.
run_program() {
  local p=$1 n=$2 dir=$work/n$2
  rm -rf "$drive_c/bench"
  mkdir -p "$drive_c/bench"
  case $p in
    setup) timed "$(winpath "$dir/setup.exe")" /SILENT ;;
    copy|write) timed "$(winpath "$floor")" "$p" "$(winpath "$dir/folders.txt")" "$(winpath "$dir/files.txt")" ;;
  esac
}

echo "preparing payloads and setups: 1 $sizes"
for n in 1 $sizes; do prepare "$n"; done

: > "$work/times"
for n in 1 $sizes; do
  for r in $(seq "$rounds"); do
    for p in setup copy write; do echo "$n $p $(run_program "$p" "$n")" >> "$work/times"; done
  done
done
rm -rf "$drive_c/bench"

med() { awk -v n="$1" -v p="$2" '$1 == n && $2 == p { print $3 }' "$work/times" | median; }
s0=$(med 1 setup)
c0=$(med 1 copy)
w0=$(med 1 write)
echo "Small files installed (median of $rounds runs each, ms; per file: (t(N) - t(1)) / (N - 1), us)"
echo "copy floor: read from the uncompressed folder, then CreateFileA/WriteFile/CloseHandle;"
echo "write floor: the CreateFileA/WriteFile/CloseHandle alone."
printf '%7s %8s %8s %8s %7s %7s %8s %8s %8s %8s %8s\n' N setup copy write s/copy s/write \
  "setup/f" "copy/f" "write/f" "s/copy/f" "s/write/f"
for n in $sizes; do
  s=$(med "$n" setup)
  c=$(med "$n" copy)
  w=$(med "$n" write)
  awk -v n="$n" -v s="$s" -v c="$c" -v w="$w" -v s0="$s0" -v c0="$c0" -v w0="$w0" 'BEGIN {
    ps = (s - s0) / (n - 1) * 1000; pc = (c - c0) / (n - 1) * 1000; pw = (w - w0) / (n - 1) * 1000
    printf "%7d %8.0f %8.0f %8.0f %7.2f %7.2f %8.1f %8.1f %8.1f %8.2f %8.2f\n", n, s, c, w, s / c, s / w, ps, pc, pw, ps / pc, ps / pw
  }'
done
echo "start and end alone (one file): setup $s0 ms, copy floor $c0 ms, write floor $w0 ms"
echo "setup.exe: $(stat -c %s "$setup") bytes"
echo "target: setup at most 1.5 times the floor, time per file flat"

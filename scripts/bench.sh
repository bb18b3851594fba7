#!/usr/bin/env bash
# Benchmark of the uninstaller's removal phases (not part of the tests).
#   scripts/bench.sh
# Makes installs of N files in folders of 500 and times, alternately within
# one run and on the same data, three programs: the silent installed
# uninstaller ("/SILENT /NOREMOVE"), a bare floor (one DeleteFileA per file,
# one RemoveDirectoryA per folder) and a listed-calls floor (per item the
# attributes read and written back, then the delete). A run in which every
# listed file fails is timed as well. Then K registry keys under
# HKEY_CURRENT_USER (each with a value) are removed by the uninstaller, by a
# bare floor (one RegDeleteKeyA per key) and by a floor that makes the calls
# of the probe and of the real pass. Everything happens in a throwaway Wine
# prefix in the build folder.
# Environment: BENCH_SIZES (default "1000 10000 50000"), BENCH_KEYS (default
# "100 1000"), BENCH_ROUNDS (default 9: the machine is shared, and fewer
# runs leave medians that move by 10% from one run to the next), BUILD_DIR.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
sizes=${BENCH_SIZES:-"1000 10000 50000"}
key_counts=${BENCH_KEYS:-"100 1000"}
rounds=${BENCH_ROUNDS:-9}
per_folder=500

bash "$root/scripts/setup.sh"
mkdir -p "$build"
if ! { cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" &&
       cmake --build "$build" -j "$(nproc)"; } >"$build/bench-build.log" 2>&1; then
  tail -30 "$build/bench-build.log" >&2
  echo "bench: the build failed (whole log: $build/bench-build.log)" >&2
  exit 1
fi

uninstaller=$build/bin/uninstaller.exe
recordtool=$build/bin/recordtool.exe
starter=$build/test-bin/bench_starter.exe
floor=$build/test-bin/bench_floor.exe
registry_floor=$build/test-bin/bench_registry_floor.exe
for f in "$uninstaller" "$recordtool" "$starter" "$floor" "$registry_floor"; do
  [ -f "$f" ] || { echo "bench: $f is missing" >&2; exit 1; }
done

. "$root/scripts/wine-env.sh"
work=$build/bench
rm -rf "$work"
mkdir -p "$work"
wine_env_start "$work"
drive_c=$WINEPREFIX/drive_c

# The Windows form of a Linux path (drive Z: is the Linux root).
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# Lists of one size: the files and folders in the order they are removed,
# as plain CR LF lists for the floors and as a manifest for the record tool.
# $1 size, $2 name of the mod folder under C:\bench
write_lists() {
  local n=$1 mod=$2 folders=$(( ($1 + per_folder - 1) / per_folder ))
  local dir=$work/$mod
  mkdir -p "$dir"
  awk -v n="$n" -v per="$per_folder" -v mod="$mod" 'BEGIN {
    for (i = 0; i < n; i++)
      printf "C:\\bench\\%s\\part%03d\\file%05d.dat\r\n", mod, int(i / per), i
  }' > "$dir/files.txt"
  awk -v k="$folders" -v mod="$mod" 'BEGIN {
    for (j = 0; j < k; j++) printf "C:\\bench\\%s\\part%03d\r\n", mod, j
    printf "C:\\bench\\%s\r\n", mod
  }' > "$dir/dirs.txt"
  {
    printf 'product = Bench %s\n' "$mod"
    printf 'Shared:\nBackups:\nFiles:\n'
    tr -d '\r' < "$dir/files.txt"
    printf 'Directories:\n'
    tr -d '\r' < "$dir/dirs.txt"
    printf 'Registry:\n'
  } > "$dir/manifest.txt"
}

# The installed files of one size, made afresh from Linux (fast, and the
# same for every program).
make_install() {
  local n=$1 mod=$2 base=$drive_c/bench/$2
  rm -rf "$base"
  mkdir -p "$base"
  awk -v n="$n" -v per="$per_folder" -v b="$base" 'BEGIN {
    for (i = 0; i < n; i += per) printf "%s/part%03d\n", b, int(i / per)
  }' | xargs mkdir -p
  awk -v n="$n" -v per="$per_folder" -v b="$base" 'BEGIN {
    for (i = 0; i < n; i++) printf "%s/part%03d/file%05d.dat\n", b, int(i / per), i
  }' | xargs touch
}

# Runs a command line through the starter; prints "ms peak_ws peak_private".
timed() {
  local out
  out=$(wine "$starter" "$@" </dev/null 2>/dev/null | tr -d '\r' | grep '^ms=')
  [ -n "$out" ] || { echo "bench: no timing for $*" >&2; exit 1; }
  sed 's/.*ms=\([0-9.]*\).*peak_ws=\([0-9]*\).*peak_private=\([0-9]*\).*/\1 \2 \3/' <<<"$out"
}

# Times one program on data made afresh for it: $1 program, $2 size, $3 mod.
# An empty size (0) times the start and end of the program alone.
run_program() {
  local p=$1 n=$2 mod=$3 copy=$work/$3/uninstall.exe
  local files_list=- dirs_list=-
  if [ "$n" -gt 0 ]; then
    make_install "$n" "$mod"
    files_list=$(winpath "$work/$mod/files.txt")
    dirs_list=$(winpath "$work/$mod/dirs.txt")
  fi
  case $p in
    uninstaller) timed "$(winpath "$copy")" /SILENT /NOREMOVE ;;
    bare) timed "$(winpath "$floor")" bare "$files_list" "$dirs_list" ;;
    listed) timed "$(winpath "$floor")" listed "$files_list" "$dirs_list" ;;
  esac
  if [ -e "$drive_c/bench/$mod" ]; then
    echo "bench: $p left files behind for N=$n" >&2
    exit 1
  fi
}

# Packs the installed copy for a manifest: $1 manifest, $2 output.
pack() {
  wine "$recordtool" pack "$(winpath "$1")" "$(winpath "$uninstaller")" "$(winpath "$2")" \
    </dev/null >/dev/null 2>&1 || { echo "bench: packing $1 failed" >&2; exit 1; }
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

exe_size=$(stat -c %s "$uninstaller")
echo "uninstaller.exe: $exe_size bytes ($(( exe_size / 1024 )) KB; target at most 150 KB)"
echo "rounds per size: $rounds, folders of $per_folder files"
echo

programs=(uninstaller bare listed)
results=$work/results.txt
: > "$results"
for n in 0 $sizes; do
  mod=mod$n
  if [ "$n" -gt 0 ]; then
    write_lists "$n" "$mod"
  else
    mkdir -p "$work/$mod"
    printf 'product = Bench %s\nShared:\nBackups:\nFiles:\nDirectories:\nRegistry:\n' "$mod" \
      > "$work/$mod/manifest.txt"
  fi
  pack "$work/$mod/manifest.txt" "$work/$mod/uninstall.exe"
  installed_size=$(stat -c %s "$work/$mod/uninstall.exe")
  : > "$work/$mod/times"
  for r in $(seq "$rounds"); do
    for k in 0 1 2; do
      p=${programs[$(( (r + k) % 3 ))]}
      t=$(run_program "$p" "$n" "$mod") || exit 1
      echo "$p $t" >> "$work/$mod/times"
    done
  done
  row="$n $installed_size"
  for p in "${programs[@]}"; do
    row="$row $(awk -v p="$p" '$1 == p { print $2 }' "$work/$mod/times" | median)"
  done
  # The uninstaller's peaks over its runs: working set, then private bytes.
  row="$row $(awk '$1 == "uninstaller" { if ($3 > w) w = $3; if ($4 > v) v = $4 } END { print w + 0, v + 0 }' "$work/$mod/times")"
  echo "$row" >> "$results"
done

# Every listed file fails: the listed paths are folders, which DeleteFileA
# refuses. Nothing is removed, so the same data serves every round.
fail_results=$work/fail_results.txt
: > "$fail_results"
for n in $sizes; do
  mod=fail$n
  write_lists "$n" "$mod"
  # No Directories section: the folders must stay for the next round.
  awk '/^Directories:$/ { print; skip = 1; next } /^Registry:$/ { skip = 0 } !skip' \
    "$work/$mod/manifest.txt" > "$work/$mod/manifest_fail.txt"
  copy=$work/$mod/uninstall.exe
  pack "$work/$mod/manifest_fail.txt" "$copy"
  base=$drive_c/bench/$mod
  rm -rf "$base"
  awk -v n="$n" -v per="$per_folder" -v b="$base" 'BEGIN {
    for (i = 0; i < n; i++) printf "%s/part%03d/file%05d.dat\n", b, int(i / per), i
  }' | xargs mkdir -p
  : > "$work/$mod/times"
  for r in $(seq "$rounds"); do
    if [ $(( r % 2 )) -eq 0 ]; then order="uninstaller bare"; else order="bare uninstaller"; fi
    for p in $order; do
      case $p in
        uninstaller) t=$(timed "$(winpath "$copy")" /SILENT /NOREMOVE) || exit 1 ;;
        bare) t=$(timed "$(winpath "$floor")" bare "$(winpath "$work/$mod/files.txt")" -) || exit 1 ;;
      esac
      echo "$p $t" >> "$work/$mod/times"
    done
  done
  u=$(awk '$1 == "uninstaller" { print $2 }' "$work/$mod/times" | median)
  b=$(awk '$1 == "bare" { print $2 }' "$work/$mod/times" | median)
  echo "$n $u $b" >> "$fail_results"
  rm -rf "$base"
done

# Registry keys: HKEY_CURRENT_USER\Software\VeltraBench<K> and K keys below
# it, each with the value "v", all marked for deletion. Made afresh before
# every run; K = 0 times the programs with the parent key alone.
reg_results=$work/reg_results.txt
: > "$reg_results"
reg_programs=(uninstaller bare walk)
for k in 0 $key_counts; do
  mod=reg$k
  base="Software\\VeltraBench$k"
  mkdir -p "$work/$mod"
  {
    printf 'product = Bench %s\nShared:\nBackups:\nFiles:\nDirectories:\nRegistry:\n' "$mod"
    printf 'key HKEY_CURRENT_USER\\%s delete\n' "$base"
    awk -v k="$k" -v b="$base" 'BEGIN { for (i = 0; i < k; i++) printf "key HKEY_CURRENT_USER\\%s\\key%04d delete\n  value v delete\n", b, i }'
  } > "$work/$mod/manifest.txt"
  pack "$work/$mod/manifest.txt" "$work/$mod/uninstall.exe"
  : > "$work/$mod/times"
  for r in $(seq "$rounds"); do
    for j in 0 1 2; do
      p=${reg_programs[$(( (r + j) % 3 ))]}
      wine "$registry_floor" make "$k" "$base" </dev/null >/dev/null 2>&1 || { echo "bench: cannot make $k keys" >&2; exit 1; }
      case $p in
        uninstaller) t=$(timed "$(winpath "$work/$mod/uninstall.exe")" /SILENT /NOREMOVE) || exit 1 ;;
        bare) t=$(timed "$(winpath "$registry_floor")" bare "$k" "$base") || exit 1 ;;
        walk) t=$(timed "$(winpath "$registry_floor")" walk "$k" "$base") || exit 1 ;;
      esac
      if wine reg query "HKCU\\$base" </dev/null >/dev/null 2>&1; then
        echo "bench: $p left HKCU\\$base behind" >&2
        exit 1
      fi
      echo "$p $t" >> "$work/$mod/times"
    done
  done
  row="$k"
  for p in "${reg_programs[@]}"; do
    row="$row $(awk -v p="$p" '$1 == p { print $2 }' "$work/$mod/times" | median)"
  done
  echo "$row" >> "$reg_results"
done

# Columns of results.txt: N, installed size, medians of the uninstaller,
# bare floor and listed-calls floor, the uninstaller's peak working set and
# peak private bytes. The row N=0 is the programs' start and end alone; the
# time per file leaves it out.
echo "Files and folders removed (median of $rounds runs each, ms; per file: (t(N) - t(0)) / N):"
printf '%7s %11s %9s %9s %7s %8s %10s %10s %11s %11s %11s\n' N uninstaller bare listed "u/bare" "u/listed" \
  "u ms/file" "bare/file" "WS MB" "private MB" "limit MB"
awk 'NR == 1 { u0 = $3; b0 = $4; l0 = $5 }
{
  n = $1; size = $2; u = $3; b = $4; l = $5
  limit = (4 * size + 8 * 1048576) / 1048576
  if (n == 0) { upf = "-"; bpf = "-" } else { upf = sprintf("%.4f", (u - u0) / n); bpf = sprintf("%.4f", (b - b0) / n) }
  printf "%7d %11.1f %9.1f %9.1f %7.3f %8.3f %10s %10s %11s %11s %11.1f\n", n, u, b, l, u / b, u / l, upf, bpf,
    ($6 > 0 ? sprintf("%.1f", $6 / 1048576) : "not told"), ($7 > 0 ? sprintf("%.1f", $7 / 1048576) : "not told"), limit
}' "$results"
echo

echo "Every listed file fails (median of $rounds runs each, ms):"
printf '%7s %11s %9s %7s %10s\n' N uninstaller bare "u/bare" "u ms/file"
awk -v u0="$(awk 'NR == 1 { print $3 }' "$results")" \
  '{ printf "%7d %11.1f %9.1f %7.3f %10.4f\n", $1, $2, $3, $2 / $3, ($2 - u0) / $1 }' "$fail_results"
echo

echo "Registry keys removed (median of $rounds runs each, ms; per key: (t(K) - t(0)) / K):"
printf '%7s %11s %9s %9s %7s %7s %10s %10s\n' K uninstaller bare walk "u/bare" "u/walk" "u ms/key" "walk/key"
awk 'NR == 1 { u0 = $2; b0 = $3; w0 = $4 }
{
  k = $1; u = $2; b = $3; w = $4
  if (k == 0) { upk = "-"; wpk = "-" } else { upk = sprintf("%.4f", (u - u0) / k); wpk = sprintf("%.4f", (w - w0) / k) }
  printf "%7d %11.1f %9.1f %9.1f %7.3f %7.3f %10s %10s\n", k, u, b, w, u / b, u / w, upk, wpk
}' "$reg_results"
echo

# The targets.
status=0
check() { if [ "$2" = 1 ]; then echo "ok:     $1"; else echo "MISSED: $1"; status=1; fi; }
check "uninstaller.exe at most 150 KB ($(( exe_size / 1024 )) KB)" "$([ "$exe_size" -le $(( 150 * 1024 )) ] && echo 1 || echo 0)"
while read -r n size u b l ws private; do
  [ "$n" -gt 0 ] || continue
  check "N=$n: uninstaller at most 1.10 x bare floor ($(awk -v u="$u" -v b="$b" 'BEGIN { printf "%.3f", u / b }'))" \
    "$(awk -v u="$u" -v b="$b" 'BEGIN { print (u <= 1.10 * b) ? 1 : 0 }')"
  if [ "$ws" -gt 0 ]; then
    check "N=$n: peak working set at most 4 x installed size + 8 MB" \
      "$(awk -v m="$ws" -v s="$size" 'BEGIN { print (m <= 4 * s + 8 * 1048576) ? 1 : 0 }')"
  else
    echo "note:   N=$n: Wine did not tell the peak memory"
  fi
done < "$results"
# $1: lines "N t0 t"; prints the change of (t - t0) / N from the first to
# the last line and succeeds when it is within 15%.
flat() {
  awk -v what="$2" 'NR == 1 { first = ($3 - $2) / $1; n1 = $1 } { last = ($3 - $2) / $1; nl = $1 }
    END { r = last / first; printf "%s: time per item %d -> %d changes by x%.3f", what, n1, nl, r; exit !(r <= 1.15 && r >= 1 / 1.15) }' "$1"
}
awk 'NR == 1 { t0 = $3 } NR > 1 { print $1, t0, $3 }' "$results" > "$work/flat_removal.txt"
awk -v t0="$(awk 'NR == 1 { print $3 }' "$results")" '{ print $1, t0, $2 }' "$fail_results" > "$work/flat_fail.txt"
if line=$(flat "$work/flat_removal.txt" "removal"); then check "$line (within 15%)" 1; else check "$line (within 15%)" 0; fi
if line=$(flat "$work/flat_fail.txt" "all failing"); then check "$line (within 15%)" 1; else check "$line (within 15%)" 0; fi
while read -r k u b w; do
  [ "$k" -gt 0 ] || continue
  check "K=$k: uninstaller at most 1.10 x the probe-and-walk floor ($(awk -v u="$u" -v w="$w" 'BEGIN { printf "%.3f", u / w }'))" \
    "$(awk -v u="$u" -v w="$w" 'BEGIN { print (u <= 1.10 * w) ? 1 : 0 }')"
done < "$reg_results"
awk 'NR == 1 { t0 = $2 } NR > 1 { print $1, t0, $2 }' "$reg_results" > "$work/flat_registry.txt"
if line=$(flat "$work/flat_registry.txt" "registry"); then check "$line (within 15%)" 1; else check "$line (within 15%)" 0; fi
exit $status

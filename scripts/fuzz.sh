#!/usr/bin/env bash
# Builds the native fuzz targets (clang, libFuzzer, ASan, UBSan) and runs them.
#   scripts/fuzz.sh [--runs N] [TARGET...]   benchmark: N executions per target
#                                            (default 1000000), one line each
#   scripts/fuzz.sh --bounded                the test pass: a fixed, small number
#                                            of executions per target, fixed seed
#   -j N                                     N targets at a time (default 1,
#                                            4 for --bounded)
# Exits non-zero when any target finds a crash, a leak or a broken property.
# Findings land in $BUILD_DIR/fuzz/findings (BUILD_DIR defaults to build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}/fuzz
runs=1000000
bounded=0
jobs=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --bounded) bounded=1; runs=${FUZZ_BOUNDED_RUNS:-30000}; jobs=4; shift ;;
    --runs) runs=$2; shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done

bash "$root/scripts/setup.sh"
mkdir -p "$build"
if ! { cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ &&
       cmake --build "$build" -j "$(nproc)"; } >"$build/build.log" 2>&1; then
  cat "$build/build.log" >&2
  echo "fuzz: the native build failed" >&2
  exit 1
fi

if [ ${#targets[@]} -eq 0 ]; then
  for source in "$root"/fuzz/targets/*_fuzz.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name%_fuzz}")
  done
fi

dictionary() {
  case "$1" in
    manifest) echo "$root/fuzz/dict/manifest.dict" ;;
    setup_script) echo "$root/fuzz/dict/setup_script.dict" ;;
    setup_package) ;;
    pointer_list) ;;
    *) echo "$root/fuzz/dict/record.dict" ;;
  esac
}

mkdir -p "$build/findings" "$build/work"

# Runs one target; its line of the table goes to $build/work/TARGET.result,
# and the file TARGET.failed marks a finding.
run_target() {
  local target=$1
  local program="$build/${target}_fuzz"
  local seeds="$root/fuzz/corpus/$target"
  local work="$build/work/$target"
  local log="$build/work/$target.log"
  rm -rf "$work" "$build/work/$target.failed"
  mkdir -p "$work" "$seeds"
  local options=(-runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                 -artifact_prefix="$build/findings/$target-")
  local dict
  dict=$(dictionary "$target")
  [ -n "$dict" ] && options+=(-dict="$dict")
  [ $bounded -eq 1 ] && options+=(-seed=1)

  local start end result=0
  start=$(date +%s.%N)
  "$program" "${options[@]}" "$work" "$seeds" >"$log" 2>&1 || result=$?
  end=$(date +%s.%N)

  local executed coverage features rate finding="none"
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  features=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  rate=$(awk -v n="${executed:-0}" -v s="$start" -v e="$end" 'BEGIN { printf "%d", (e - s > 0) ? n / (e - s) : 0 }')
  if [ $result -ne 0 ]; then
    touch "$build/work/$target.failed"
    finding=$(grep -m1 -E '^(==[0-9]+==ERROR|SUMMARY|property failed|.*runtime error)' "$log" || echo "exit $result")
    finding="$finding (log: $log)"
  fi
  printf '%-16s %12s %10s %8s %8s  %s\n' "$target" "${executed:-0}" "$rate" "${coverage:--}" \
    "${features:--}" "$finding" >"$build/work/$target.result"
}

printf '%-16s %12s %10s %8s %8s  %s\n' target executions exec/s cov features findings
running=0
for target in "${targets[@]}"; do
  if [ "$jobs" -le 1 ]; then
    run_target "$target"
    cat "$build/work/$target.result"
    continue
  fi
  run_target "$target" &
  running=$((running + 1))
  if [ $running -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait
status=0
for target in "${targets[@]}"; do
  [ "$jobs" -gt 1 ] && cat "$build/work/$target.result"
  [ -e "$build/work/$target.failed" ] && status=1
done
exit $status

#!/usr/bin/env bash
# Runs every fuzz target in FUZZ_DIR for SECONDS each, side by side; fails when any of them
# finds a crash or a sanitizer report. Corpora start from the seeds in fuzz-seeds/<target>.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${1:?fuzz dir}" && pwd)
secs=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pids=()
names=()
shopt -s nullglob
for t in "$dir"/*_fuzz; do
  n=$(basename "$t")
  mkdir -p "$work/$n"
  seeds=()
  [ -d "$here/fuzz-seeds/$n" ] && seeds=("$here/fuzz-seeds/$n")
  ( cd "$work" && "$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$work/$n-" "$work/$n" "${seeds[@]}" >"$work/$n.log" 2>&1 ) &
  pids+=($!)
  names+=("$n")
done
fail=0
passed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    runs=$(grep -Eo 'Done [0-9]+ runs' "$work/${names[$i]}.log" | tail -n 1)
    echo "fuzz ${names[$i]}: ok (${runs:-no count})"
    passed=$((passed + 1))
  else
    echo "fuzz ${names[$i]}: FAILED"
    tail -n 40 "$work/${names[$i]}.log"
    fail=$((fail + 1))
  fi
done
echo "fuzz: $passed passed, $fail failed"
[ "$fail" -eq 0 ]

#!/usr/bin/env bash
# Times mrqpcheck over a folder of 10,000 personality files (the three samples in turn, so
# that a third of them carry findings) and prints the wall time and the time per file.
# Usage: scripts/bench_check.sh [BIN_DIR [COUNT]]
#   defaults: build/release/bin (or build/dev/bin), 10000 files
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-}
if [ -z "$bin" ]; then
  for b in "$here/build/release/bin" "$here/build/dev/bin"; do
    [ -x "$b/mrqpcheck" ] && bin=$b && break
  done
fi
count=${2:-10000}
[ -x "$bin/mrqpcheck" ] || { echo "no mrqpcheck in '$bin'" >&2; exit 1; }
bin=$(cd "$bin" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
samples=("$here/samples/FIRE1.MQP" "$here/samples/PATROL.MQP" "$here/samples/TWOCH.MQP")
for ((i = 0; i < count; i++)); do
  cp "${samples[i % 3]}" "$work/$(printf 'P%07d.MQP' "$i")"
done

cd "$work"
start=$(date +%s.%N)
status=0
"$bin/mrqpcheck" P*.MQP >"$work/out.txt" || status=$?
end=$(date +%s.%N)
# 1: some files have refusals, as the samples do; anything else is a failure of the run.
[ "$status" -le 1 ] || { echo "mrqpcheck failed with status $status" >&2; exit 1; }
judged=$(grep -c -E ': (no problems found|[0-9]+ refusals?, [0-9]+ advice)\.$' "$work/out.txt" || true)
[ "$judged" -eq "$count" ] || { echo "only $judged of $count files judged" >&2; exit 1; }
awk -v n="$count" -v s="$start" -v e="$end" 'BEGIN {
  t = e - s
  printf "%d files checked: %.3f s  (%.3f ms per file)\n", n, t, 1000 * t / n
}'

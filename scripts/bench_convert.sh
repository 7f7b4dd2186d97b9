#!/usr/bin/env bash
# Times the converter over folders of generated old personality files: 1,000 and 10,000
# files, half .MQS and half .MRQ, each converted to .MQP and saved durably. Prints both wall
# times, the time per file and the ratio of the two runs (a cost that grows linearly with the
# number of files gives about 10).
# Usage: scripts/bench_convert.sh [BIN_DIR [SMALL LARGE]]
#   defaults: build/release/bin (or build/dev/bin), 1000 and 10000 files
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-}
if [ -z "$bin" ]; then
  for b in "$here/build/release/bin" "$here/build/dev/bin"; do
    [ -x "$b/mrqpconv" ] && bin=$b && break
  done
fi
small=${2:-1000}
large=${3:-10000}
[ -x "$bin/mrqpconv" ] || { echo "no mrqpconv in '$bin'" >&2; exit 1; }
bin=$(cd "$bin" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A folder of n old files: an .MQS file of 1424 bytes (a scan radio's record) and an .MRQ
# file of 796 bytes in turn, all zero bytes, named as the old programmer named them.
make_folder() {
  local dir=$1 n=$2
  mkdir -p "$dir"
  head -c 1424 /dev/zero >"$work/seed.mqs"
  head -c 796 /dev/zero >"$work/seed.mrq"
  local i
  for ((i = 0; i < n; i++)); do
    if ((i % 2 == 0)); then
      cp "$work/seed.mqs" "$dir/$(printf 'F%07d.MQS' "$i")"
    else
      cp "$work/seed.mrq" "$dir/$(printf 'F%07d.MRQ' "$i")"
    fi
  done
}

# Seconds one run takes; the prompt's key is not waited for when standard input is no terminal.
time_run() {
  local dir=$1 start end
  start=$(date +%s.%N)
  (cd "$dir" && "$bin/mrqpconv" </dev/null >"$work/out.txt" 2>&1) || {
    echo "mrqpconv failed in $dir:" >&2
    tail -3 "$work/out.txt" >&2
    exit 1
  }
  end=$(date +%s.%N)
  local made
  made=$(find "$dir" -maxdepth 1 -name '*.MQP' | wc -l)
  [ "$made" -eq "$(find "$dir" -maxdepth 1 \( -name '*.MQS' -o -name '*.MRQ' \) | wc -l)" ] || {
    echo "only $made files converted in $dir" >&2
    exit 1
  }
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }'
}

make_folder "$work/small" "$small"
make_folder "$work/large" "$large"
t_small=$(time_run "$work/small")
t_large=$(time_run "$work/large")
awk -v a="$small" -v ta="$t_small" -v b="$large" -v tb="$t_large" 'BEGIN {
  printf "%6d files: %8.3f s  (%.3f ms per file)\n", a, ta, 1000 * ta / a
  printf "%6d files: %8.3f s  (%.3f ms per file)\n", b, tb, 1000 * tb / b
  printf "ratio %d/%d files: %.2f (linear: %.0f)\n", b, a, (ta > 0 ? tb / ta : 0), b / a
}'

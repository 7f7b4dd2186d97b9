#!/usr/bin/env bash
# Times programming and verifying a radio: mrqpwt against mrqpsim pacing its replies at the
# real 1200 baud. Prints the wall time, its ratio to the time the protocol itself needs (the
# characters on the wire at 1200 baud, the 300-baud wake-up byte, and the pauses the protocol
# prescribes), and the CPU time mrqpwt used.
# Usage: scripts/bench_radio.sh [BIN_DIR [MODEL PERSONALITY]]
#   defaults: build/release/bin (or build/dev/bin), Scan16 and samples/FIRE1.MQP
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-}
if [ -z "$bin" ]; then
  for b in "$here/build/release/bin" "$here/build/dev/bin"; do
    [ -x "$b/mrqpwt" ] && bin=$b && break
  done
fi
model=${2:-Scan16}
personality=${3:-$here/samples/FIRE1.MQP}
[ -x "$bin/mrqpwt" ] && [ -x "$bin/mrqpsim" ] || { echo "no mrqpwt/mrqpsim in '$bin'" >&2; exit 1; }
bin=$(cd "$bin" && pwd)
personality=$(cd "$(dirname "$personality")" && pwd)/$(basename "$personality")

work=$(mktemp -d)
sim=""
trap '[ -n "$sim" ] && kill "$sim" 2>/dev/null; rm -rf "$work"' EXIT
cp "$personality" "$work/BENCH.MQP"
"$bin/mrqpsim" --model "$model" --pace --link "$work/COM1" --log "$work/sim.log" \
  --exit-on-close >"$work/sim.out" 2>&1 &
sim=$!
for _ in $(seq 100); do [ -e "$work/COM1" ] && break; sleep 0.05; done

# mrqpwt needs a terminal: script gives it one. Its CPU time comes from bash's time.
cd "$work"
start=$(date +%s.%N)
MRQP_COM1="$work/COM1" TERM=xterm script -qec \
  "bash -c 'TIMEFORMAT=\"%U %S\"; { time \"$bin/mrqpwt\" BENCH.MQP TXTGSW_FIX FFFFFFFFFFFFFFFF 2>/dev/null; } 2>cpu.txt; echo \$? >status.txt'" \
  /dev/null >/dev/null </dev/null || true
end=$(date +%s.%N)
# The simulator ends when mrqpwt closes the port; do not wait for ever if it never opened it.
for _ in $(seq 100); do kill -0 "$sim" 2>/dev/null || break; sleep 0.1; done
kill "$sim" 2>/dev/null || true
wait "$sim" 2>/dev/null || true
sim=""

python3 - "$work" "$start" "$end" <<'PY'
import re, sys
work, start, end = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
status = open(f"{work}/status.txt").read().strip()
user, system = (float(x) for x in open(f"{work}/cpu.txt").read().split()[-2:])
char_1200 = 10 / 1200.0   # start bit, 8 data bits, stop bit
wake = 10 / 300.0 + 0.50  # the zero byte at 300 baud, then the 0.5 s pause
host_chars = radio_chars = wakes = blocks = closes = 0
def length(text):  # the log writes control characters as \xNN
    return len(re.sub(r"\\x[0-9A-Fa-f]{2}", "x", text))
for line in open(f"{work}/sim.log"):
    m = re.match(r"\[[0-9.]+\] ([<>]) (.*)$", line.rstrip("\n"))
    if not m:
        continue
    side, text = m.groups()
    if side == ">":
        text = re.sub(r"^(ignored|incomplete|unknown) ", "", text)
        if text == "WAKE":
            wakes += 1
            continue
        host_chars += length(text)
        if text.startswith("G1"):
            blocks += 1
        if text == "G9":
            closes += 1
    else:
        radio_chars += length(text)
pauses = wakes * wake + blocks * 0.02 + closes * 0.75
protocol = (host_chars + radio_chars) * char_1200 + pauses
paced = radio_chars * char_1200 + pauses  # what a pseudo-terminal actually paces
wall = end - start
cpu = user + system
print(f"mrqpwt exit status          {status} (1 = programmed and verified)")
print(f"characters host -> radio    {host_chars}")
print(f"characters radio -> host    {radio_chars}")
print(f"wake-ups, blocks, closes    {wakes}, {blocks}, {closes}")
print(f"protocol time               {protocol:8.2f} s  (all characters at 1200 baud + pauses)")
print(f"  of it paced by mrqpsim    {paced:8.2f} s  (the radio's replies + pauses; a")
print(f"                                       pseudo-terminal takes the host's characters at once)")
print(f"wall time                   {wall:8.2f} s")
print(f"wall / protocol time        {wall / protocol:8.3f}")
print(f"wall / paced time           {wall / paced:8.3f}")
print(f"mrqpwt CPU time             {cpu:8.3f} s  (user {user:.3f}, system {system:.3f}),"
      f" {100 * cpu / wall:.1f}% of the wall time")
PY

#!/usr/bin/env bash
# Sets everything up, then starts the suite's main job: the menu in a demo folder, with the
# simulated radio attached as COM1.
#
#   scripts/demo.sh [--model MODEL] [--capacity N]
#
# MODEL is the simulated radio: Scan16 (the default), Consolidated, Standard2, Standard8,
# Plus2 or Plus8; N the channel capacity of a Consolidated radio (2, 4, 8 or 16).
set -euo pipefail
model=Scan16
capacity=
while [ $# -gt 0 ]; do
  case "$1" in
    --model) model=${2:?--model needs a radio model}; shift 2 ;;
    --model=*) model=${1#--model=}; shift ;;
    --capacity) capacity=${2:?--capacity needs a number}; shift 2 ;;
    --capacity=*) capacity=${1#--capacity=}; shift ;;
    -h|--help) sed -n '2,8s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "demo.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
done
case "$model" in
  Scan16|Consolidated|Standard2|Standard8|Plus2|Plus8) ;;
  *) echo "demo.sh: unknown radio model $model" \
          "(Scan16, Consolidated, Standard2, Standard8, Plus2 or Plus8)" >&2; exit 2 ;;
esac
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" "$here/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo
bin="$here/build/release/bin"
demo="$here/build/demo"
mkdir -p "$demo"
cd "$demo"
# A few sample personalities to start from; files already there are left as they are.
for f in "$here"/samples/*.MQP; do
  [ -e "$f" ] && [ ! -e "$demo/$(basename "$f")" ] && cp "$f" "$demo/"
done
if [ -x "$bin/mrqpsim" ]; then
  sim_args=(--model "$model")
  [ -n "$capacity" ] && sim_args+=(--capacity "$capacity")
  "$bin/mrqpsim" "${sim_args[@]}" --link "$demo/COM1" --memory-out "$demo/radio.bin" \
    >"$demo/mrqpsim.log" 2>&1 &
  sim=$!
  trap 'kill $sim 2>/dev/null || true' EXIT
  for _ in $(seq 50); do [ -e "$demo/COM1" ] && break; sleep 0.1; done
  if [ ! -e "$demo/COM1" ]; then
    echo "demo.sh: the simulated radio did not start:" >&2
    cat "$demo/mrqpsim.log" >&2
    exit 1
  fi
  export MRQP_COM1="$demo/COM1"
fi
if [ -x "$bin/mrqpmenu" ]; then
  "$bin/mrqpmenu"
else
  for f in "$here"/samples/*.MQP; do
    [ -e "$f" ] && "$bin/mrqppt" "$f"
  done
fi

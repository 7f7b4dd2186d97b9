#!/usr/bin/env bash
# Sets everything up, then starts the suite's main job: the menu in a demo folder, with the
# simulated radio attached as COM1.
set -euo pipefail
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
  "$bin/mrqpsim" --model Scan16 --link "$demo/COM1" --memory-out "$demo/radio.bin" \
    >"$demo/mrqpsim.log" 2>&1 &
  sim=$!
  trap 'kill $sim 2>/dev/null || true' EXIT
  for _ in $(seq 50); do [ -e "$demo/COM1" ] && break; sleep 0.1; done
  export MRQP_COM1="$demo/COM1"
fi
if [ -x "$bin/mrqpmenu" ]; then
  "$bin/mrqpmenu"
else
  for f in "$here"/samples/*.MQP; do
    [ -e "$f" ] && "$bin/mrqppt" "$f"
  done
fi

#!/bin/bash
# Rebuilds the sample personalities of samples/ from their description
# (samples/samplerecords.cpp): builds makesamples into build/release and runs it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/release}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target makesamples -j 6
"$build/bin/makesamples" "$here/samples"

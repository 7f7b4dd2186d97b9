#!/usr/bin/env bash
# The whole test suite: a build with warnings as errors and its tests, the same tests in a
# build with AddressSanitizer and UndefinedBehaviorSanitizer, and a short bounded run of every
# fuzz target.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

echo "== build (warnings as errors)"
"$here/scripts/setup.sh" "$here/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMRQP_WERROR=ON
echo "== tests"
ctest --test-dir "$here/build/release" --output-on-failure -j "$jobs"

echo "== build (sanitizers)"
"$here/scripts/setup.sh" "$here/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DMRQP_WERROR=ON \
  -DMRQP_SANITIZE=ON -DMRQP_BENCH=OFF
echo "== tests (sanitizers)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build/sanitize" --output-on-failure -j "$jobs"

echo "== fuzz"
"$here/scripts/setup.sh" "$here/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DMRQP_FUZZ=ON -DMRQP_TESTS=OFF -DMRQP_BENCH=OFF
"$here/scripts/fuzz.sh" "$here/build/fuzz/fuzz" "${MRQP_FUZZ_SECONDS:-20}"

#!/usr/bin/env bash
# The whole test suite: a build with warnings as errors and its tests, the same tests in a
# build with AddressSanitizer and UndefinedBehaviorSanitizer, and a short bounded run of every
# fuzz target.
set -euo pipefail
export CTEST_OUTPUT_ON_FAILURE=1
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

# What only the tests use: a real browser for the fleet page and an HTML checker. Where
# packages cannot be installed (not root, no sudo without a password), the test that needs
# them says so and skips.
test_only=()
for p in chromium tidy; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || test_only+=("$p")
done
if [ ${#test_only[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo -n"
  if [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; then
    echo "== installing for the tests: ${test_only[*]}"
    { $sudo apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${test_only[@]}" >/dev/null; } ||
      echo "== could not install ${test_only[*]}: the tests that need them skip"
  else
    echo "== not installed, the tests that need them skip: ${test_only[*]}"
  fi
fi

echo "== build (warnings as errors)"
"$here/scripts/setup.sh" "$here/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMRQP_WERROR=ON
echo "== tests"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
ctest --test-dir "$here/build/release" --output-on-failure -j "$jobs" | tee "$logs/release.log"

echo "== build (sanitizers)"
"$here/scripts/setup.sh" "$here/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DMRQP_WERROR=ON \
  -DMRQP_SANITIZE=ON -DMRQP_BENCH=OFF
echo "== tests (sanitizers)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build/sanitize" --output-on-failure -j "$jobs" | tee "$logs/sanitize.log"

echo "== fuzz"
"$here/scripts/setup.sh" "$here/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DMRQP_FUZZ=ON -DMRQP_TESTS=OFF -DMRQP_BENCH=OFF
"$here/scripts/fuzz.sh" "$here/build/fuzz/fuzz" "${MRQP_FUZZ_SECONDS:-20}" | tee "$logs/fuzz.log"

echo "== Debian package (built, installed, used and purged)"
"$here/scripts/package_test.sh" | tee "$logs/package.log" || true

# One closing line over all the runs.
count() { grep -Eo "$1" "$2" | tail -n 1 | grep -Eo '[0-9]+' | head -n 1; }
total=0
failed=0
for run in release sanitize; do
  out=$(grep -Eo 'tests passed, [0-9]+ tests failed out of [0-9]+' "$logs/$run.log" | tail -n 1)
  n=$(echo "$out" | grep -Eo '[0-9]+$' || echo 0)
  f=$(echo "$out" | grep -Eo 'passed, [0-9]+' | grep -Eo '[0-9]+' || echo 0)
  total=$((total + ${n:-0}))
  failed=$((failed + ${f:-0}))
done
fp=$(count 'fuzz: [0-9]+ passed' "$logs/fuzz.log")
ff=$(count 'passed, [0-9]+ failed' "$logs/fuzz.log")
# The package test ends with "package: N passed, M failed" or "package: skipped: REASON".
pp=$(count 'package: [0-9]+ passed' "$logs/package.log" || true)
pf=$(grep -Eo 'package: [0-9]+ passed, [0-9]+ failed' "$logs/package.log" | grep -Eo '[0-9]+ failed' \
       | grep -Eo '[0-9]+' | tail -n 1 || true)
if ! grep -qE '^package: ([0-9]+ passed|skipped)' "$logs/package.log"; then
  pf=1  # the package test ended without its closing line
fi
all_failed=$((failed + ${ff:-0} + ${pf:-0}))
echo "suite: $((total - failed + ${fp:-0} + ${pp:-0})) passed, $all_failed failed"
[ "$all_failed" -eq 0 ]

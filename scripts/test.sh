#!/usr/bin/env bash
# Builds and runs every test: the Debug configuration with everything, then the
# AddressSanitizer/UBSan configuration with the unit tests (the end-to-end tests and the structure
# checks, which read the sources and compile headers, run once), then a short run of the libFuzzer
# programs (scripts/fuzz.sh runs them longer on demand).
# The builds and test runs write to build/test-logs/; what is shown is each step, the output of
# every failing test, why each skipped test was skipped, and one verdict line at the end.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
logs=build/test-logs
mkdir -p "$logs"
passed=0 failed=0 skipped=0

# A step whose whole output goes to its log; on failure its end is shown and the run stops.
step() {  # name command...
  local name=$1
  shift
  echo "== $name"
  if ! "$@" >"$logs/$name.log" 2>&1; then
    tail -n 60 "$logs/$name.log"
    echo "scripts/test.sh: $passed passed, $((failed + 1)) failed ($name did not finish: $logs/$name.log)"
    exit 1
  fi
}

# Runs one preset's tests and adds them to the counts; failures and skips are shown.
tests() {  # preset [ctest options...]
  local preset=$1 log=$logs/ctest-$1.log
  shift
  echo "== tests ($preset)"
  ctest --preset "$preset" -j "$jobs" --output-on-failure "$@" >"$log" 2>&1
  local total bad skips
  total=$(sed -n 's/.*tests passed, [0-9]* tests\{0,1\} failed out of \([0-9]*\).*/\1/p' "$log")
  bad=$(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of.*/\1/p' "$log")
  if [ -z "$total" ]; then
    tail -n 60 "$log"
    echo "scripts/test.sh: $passed passed, $((failed + 1)) failed (ctest did not run: $log)"
    exit 1
  fi
  skips=$(grep -E '\*\*\*Skipped|Not Run' "$log" | sed -E 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+).*/\1/')
  if [ "$bad" -gt 0 ]; then
    # ctest's own listing of every failure with its output.
    sed -n '/The following tests FAILED:/,$p' "$log"
    grep -B2 -A40 -E '\*\*\*Failed|\*\*\*Exception|\*\*\*Timeout' "$log" | head -n 400
  fi
  local name
  for name in $skips; do
    # The reason is what the test printed when it skipped (GoogleTest prints it below "Skipped").
    echo "skipped ($preset): $name: $(ctest --preset "$preset" -R "^${name}\$" -V 2>&1 |
      awk '/: Skipped$/ { getline; print; exit } /skipped/ { print; exit }')"
  done
  local skipCount
  skipCount=$(grep -cE '\*\*\*Skipped|Not Run' "$log")
  passed=$((passed + total - bad - skipCount))
  failed=$((failed + bad))
  skipped=$((skipped + skipCount))
}

step configure-debug cmake --preset debug
step build-debug cmake --build --preset debug
tests debug
step configure-asan cmake --preset asan
step build-asan cmake --build --preset asan
tests asan -LE 'e2e|structure'
echo "== fuzzing (10 s each)"
if scripts/fuzz.sh --seconds 10 >"$logs/fuzz.log" 2>&1; then
  passed=$((passed + 3))
else
  tail -n 30 "$logs/fuzz.log"
  failed=$((failed + 1))
fi
echo "scripts/test.sh: $passed passed, $failed failed, $skipped skipped (debug, asan and fuzzing; logs in $logs/)"
[ "$failed" -eq 0 ]

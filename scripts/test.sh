#!/usr/bin/env bash
# Builds and runs every test: the Debug configuration with everything, then the
# AddressSanitizer/UBSan configuration with the unit tests (the end-to-end tests and the structure
# checks, which read the sources and compile headers, run once), then a short run of the libFuzzer
# programs (scripts/fuzz.sh runs them longer on demand).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug -j "$jobs"
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$jobs" -LE 'e2e|structure'
scripts/fuzz.sh --seconds 10

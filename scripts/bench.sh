#!/usr/bin/env bash
# Builds the release configuration and runs the benchmarks; with --instructions also the
# instruction counts under callgrind (needs valgrind).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target bench_tasks bench_bundles bench_manifest_compare
build/release/bench/tasks/bench_tasks
build/release/bench/bundles/bench_bundles
build/release/bench/update/bench_manifest_compare
if [ "${1:-}" = "--instructions" ]; then bench/tasks/instructions.sh build/release/bench/tasks/bench_tasks; fi
# The script host's start-up and per-frame call; it runs tarvik against a resource server on loopback.
cmake --build --preset release --target bench_script
build/release/bench/script/bench_script

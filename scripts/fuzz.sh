#!/usr/bin/env bash
# Runs the libFuzzer programs of tests/fuzz (the bundle reader with the asset decoders, the manifest
# read and written back, the version answer), each for SECONDS (default 600), built with clang in
# build/fuzz. Their corpora grow in build/fuzz/corpus/<harness>/ from one run to the next; an input
# that breaks a harness is kept in build/fuzz/findings/ and makes the script fail.
#   scripts/fuzz.sh [--seconds N] [harness...]     harnesses: bundle_reader manifest version_answer
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=600
if [ "${1:-}" = "--seconds" ]; then seconds=$2; shift 2; fi
harnesses=("$@")
[ "${#harnesses[@]}" -gt 0 ] || harnesses=(bundle_reader manifest version_answer)
command -v clang++ >/dev/null || { echo "scripts/fuzz.sh: clang++ is not installed (Debian's clang)"; exit 1; }

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_seeds "${harnesses[@]/#/fuzz_}"
build=build/fuzz
mkdir -p "$build/findings"
"$build/tests/fuzz/fuzz_seeds" "$build/corpus"
status=0
for harness in "${harnesses[@]}"; do
  echo "fuzzing $harness for ${seconds} s"
  if ! "$build/tests/fuzz/fuzz_$harness" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/findings/$harness-" "$build/corpus/$harness" 2>"$build/$harness.log"; then
    echo "FAIL: $harness found an input that breaks it ($build/findings/, log $build/$harness.log):"
    grep -E "ERROR|what\(\)|SUMMARY" "$build/$harness.log" | head -5
    status=1
  else
    grep -E "^#[0-9]+.*DONE" "$build/$harness.log" | tail -1
  fi
done
exit "$status"

#!/usr/bin/env bash
# Instruction counts of the task system under callgrind: exact and repeatable on a busy machine.
# Usage: bench/tasks/instructions.sh [path/to/bench_tasks]   (default: the release build)
set -euo pipefail
bench=${1:-build/release/bench/tasks/bench_tasks}
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() {  # workload -> instructions per unit
  local out="$work/$1.out"
  local units
  units=$(valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no \
            --toggle-collect='*Measured*' "$bench" --instructions "$1" 2>/dev/null | awk '/^units/ {print $2}')
  local total
  total=$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
  awk -v t="$total" -v u="$units" 'BEGIN { printf "%.1f", t / u }'
}

printf '%-24s %12s %12s %8s  %s\n' "case" "instr/unit" "floor" "ratio" "target"
for n in 1 1000 100000; do
  tasks=$(count "next-frame-$n")
  floor=$(count "callbacks-$n")
  target="at most 100"
  [ "$n" = 1 ] && target="(none at N=1)"
  printf '%-24s %12s %12s %7.2fx  %s\n' "next-frame N=$n" "$tasks" "$floor" \
    "$(awk -v a="$tasks" -v b="$floor" 'BEGIN {print a / b}')" "$target"
done
printf '%-24s %12s %12s %8s  %s\n' "await-finished-child" "$(count await-finished-child)" "" "" "at most 180"
printf '%-24s %12s %12s %8s  %s\n' "wait-for-all-8" "$(count wait-for-all-8)" "" "" "at most 1 500 per root"

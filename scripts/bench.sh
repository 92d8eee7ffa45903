#!/usr/bin/env bash
# Builds the release configuration and runs the benchmarks; with --instructions also the
# instruction counts under callgrind (needs valgrind). Run on demand, never in CI.
#
# bench_update is the resource update of a first start: it generates about 0.6 GB of bundle files
# in the temporary folder ($TMPDIR, else /tmp; about 1.5 GB free is needed while it runs), starts
# veltra-resserver on a free loopback port, and times the shell's download against curl (5 parallel
# transfers) and md5sum on the same files, with the client's memory growth, longest frame and
# frames per file; it needs curl and md5sum on PATH. The small set's runs at 60 fps with the
# default walk take about 40 s a round, so the whole takes about ten minutes. `bench_update
# --rounds N --set small|mixed --variant TEXT` runs a part alone (default 5 rounds of everything;
# the best time of each side counts, the worst memory and frame).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target bench_tasks bench_bundles bench_manifest_compare bench_update bench_script bench_nav bench_config bench_physics bench_animators bench_host bench_present
build/release/bench/tasks/bench_tasks
build/release/bench/bundles/bench_bundles
build/release/bench/update/bench_manifest_compare
# Navigation queries on a level of 200 obstacles: the edge grid against a linear scan, paths per second.
build/release/bench/gameplay/bench_nav
# 100 000 delimited monster rows into records, against splitting the same text alone.
build/release/bench/config/bench_config
build/release/bench/update/bench_update
# The script host's start-up and per-frame call; it runs tarvik against a resource server on loopback.
build/release/bench/script/bench_script
build/release/bench/physics/bench_physics
# 1 000 sprite animations and 100 springy followers per frame, against the same arithmetic in a plain loop.
build/release/bench/animators/bench_animators
# A call into the host activity over JNI against a direct C++ call (a figure only).
build/release/bench/host/bench_host
# A window frame (software renderer, under an Xvfb of its own) against bare SDL drawing the same rectangles.
build/release/bench/present/bench_present
if [ "${1:-}" = "--instructions" ]; then bench/tasks/instructions.sh build/release/bench/tasks/bench_tasks; fi

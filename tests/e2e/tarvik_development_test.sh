#!/usr/bin/env bash
# End-to-end: tarvik as inside the engine's editor (--editor; the sample start scene has ReleaseTest
# off), run from a folder of the sample build, so that the shell takes its bundles from
# ../Product/AssetBundles/Android/ and the hot-fix from ../Product/ILR/. The version check runs as on
# a device, against a sample server of the test's own: a first run confirms its download. Later runs
# with that storage must go through the flags line, the device description, the hot-fix's start and
# its quit line, in that order, with frames forwarded in between, and quit cleanly after --frames N
# and on Ctrl-C.
#
#   tarvik_development_test.sh <tarvik> <veltra-resserver> <sample build dir>
set -uo pipefail
tarvik=$(realpath "$1") resserver=$2 sample=$3
work=$(mktemp -d)
run_dir=$(mktemp -d "$sample/development-run.XXXXXX")
trap 'stop_everything; kill "${pid:-}" 2>/dev/null; rm -rf "$work" "$run_dir"' EXIT
source "$(dirname "$0")/e2e_support.sh"

flags='[SYS:]是否为发布版:False是否使用本地资源测试:False   DLL运行方式:Mono  反射调用未绑定方法:True'
device='BundleIdentifier:com.tarvik.sample'
started="[SYS:]HotFix_Tarvik started on resource version $(sample_version)"
quit='[SYS:]HotFix_Tarvik: quit after '

serve_sample
cd "$run_dir" || exit 1

# The first run brings persistent storage up to date.
start_tarvik "$work/first.log" "$work/package" "$work/data" --editor
confirm_download
expect_started "$(sample_version)"
quit_tarvik
expect_no_problems "$work/first.log"

# Becomes the tarvik process: call it in a subshell or in the background. Frames are paced as on a
# device, so the start-up's requests to the server have the time between frames to complete however
# busy the machine is (unpaced, a frame limit could run out before the server answers).
run() {  # log, tarvik arguments...
  local log=$1
  shift
  exec "$tarvik" --editor --fps 60 --package "$work/package" --data-dir "$work/data" "$@" >"$log" 2>&1 </dev/null
}

# A run with a frame limit.
(run "$work/frames.log" --frames 120)
status=$?
[ "$status" -eq 0 ] || fail "--frames 120 exited with $status"
expect_in_order "$work/frames.log" "$flags" '系统信息: Veltra Engine版本:' 'Platform:Android' \
  "PersistentDataPath:$work/data" "$device" "$started" "$quit"
expect_no_problems "$work/frames.log"
# The quit line counts the frames the script saw: all but the few the start-up took.
forwarded=$(sed -n 's/.*quit after \([0-9]*\) frames.*/\1/p' "$work/frames.log" | head -1)
[ "${forwarded:-0}" -ge 100 ] || fail "only ${forwarded:-no} of 120 frames reached the script"

# A run ended by Ctrl-C once the script runs.
run "$work/interrupt.log" &
pid=$!
interrupt_when_logged "$pid" "$work/interrupt.log" "$started"
pid=
expect_in_order "$work/interrupt.log" "$flags" "$device" "$started" "$quit"
expect_no_problems "$work/interrupt.log"

[ "$failures" -eq 0 ] && echo "tarvik development end-to-end: all checks passed"
exit "$failures"

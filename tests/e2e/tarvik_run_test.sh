#!/usr/bin/env bash
# End-to-end: the tarvik player on a copy of the sample package whose release server is a sample
# server of the test's own. It must log the flags line and the device description, then quit
# cleanly (status 0) after --frames N, on 'q' typed to the terminal presenter, and on Ctrl-C.
#
#   tarvik_run_test.sh <tarvik> <veltra-resserver> <sample build dir>
set -uo pipefail
tarvik=$1 resserver=$2 sample=$3
work=$(mktemp -d)
trap 'stop_server; kill "${pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/e2e_support.sh"
serve_sample
package=(--package "$work/package")

# A run with a frame limit.
"$tarvik" "${package[@]}" --frames 5 --fps 0 --data-dir "$work/data" >"$work/frames.log" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "--frames 5 exited with $status"
# Redirected, the shell's rich-text tags are left out; the data folder's log has every line too,
# after its time and level.
flags='[SYS:]是否为发布版:True是否使用本地资源测试:False   DLL运行方式:Mono  反射调用未绑定方法:True'
grep -qxF "$flags" "$work/frames.log" || fail "expected the flags line without its tags:"$'\n'"$(cat "$work/frames.log")"
expect_in "$work/frames.log" '系统信息: Veltra Engine版本:'
expect_in "$work/frames.log" 'Platform:Android'
expect_in "$work/frames.log" "PersistentDataPath:$work/data"
expect_in "$work/frames.log" 'BundleIdentifier:com.tarvik.sample'
if grep -qE '<(/?b|/?color[^>]*)>' "$work/frames.log"; then fail "a redirected run wrote rich-text tags: $(cat "$work/frames.log")"; fi
grep -qE "^[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3} Info: \[SYS:\]是否为发布版:True" "$work/data/tarvik.log" ||
  fail "the data folder's log lacks the time-stamped flags line:"$'\n'"$(cat "$work/data/tarvik.log" 2>&1)"
expect_no_problems "$work/frames.log"

# The terminal presenter is the default; with output redirected it writes plain lines, never the
# escapes that redraw in place, and it takes keys from a piped stdin: "q" ends the run by itself.
if grep -q $'\x1b' "$work/frames.log"; then fail "a redirected run wrote terminal escapes: $(cat -v "$work/frames.log")"; fi
printf 'q\n' | timeout 30 "$tarvik" "${package[@]}" --fps 0 --data-dir "$work/data" >"$work/quit.log" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "'q' on stdin did not end the run cleanly (status $status):"$'\n'"$(cat "$work/quit.log")"
"$tarvik" "${package[@]}" --presenter none --frames 5 --fps 0 --data-dir "$work/data" >"$work/none.log" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "--presenter none exited with $status"
expect_no_problems "$work/none.log"
if grep -q '^\[ui\]' "$work/none.log"; then fail "--presenter none wrote [ui] lines: $(cat "$work/none.log")"; fi
"$tarvik" --presenter bogus >"$work/bad-presenter.log" 2>&1
status=$?
[ "$status" -eq 2 ] || fail "--presenter bogus exited with $status"
expect_in "$work/bad-presenter.log" "terminal, window or none"
# The window needs a display; without one the run stops before it starts.
DISPLAY= WAYLAND_DISPLAY= "$tarvik" "${package[@]}" --presenter window --data-dir "$work/data" >"$work/no-display.log" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "--presenter window without a display exited with $status"
expect_in "$work/no-display.log" "--presenter window needs a display"

# A run ended by Ctrl-C.
"$tarvik" "${package[@]}" --data-dir "$work/data" >"$work/interrupt.log" 2>&1 &
pid=$!
interrupt_when_logged "$pid" "$work/interrupt.log" 'InternetReachability'
pid=

# Bad use is refused with a message, not a crash.
"$tarvik" --frames lots >"$work/bad.log" 2>&1
status=$?
[ "$status" -eq 2 ] || fail "--frames lots exited with $status"
expect_in "$work/bad.log" "needs a number"

[ "$failures" -eq 0 ] && echo "tarvik end-to-end: all checks passed"
exit "$failures"

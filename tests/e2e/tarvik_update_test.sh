#!/usr/bin/env bash
# End-to-end: the resource update of the release player against veltra-resserver on loopback, the
# dialogs answered through the terminal presenter's keys as a user would.
#   1. A first start asks to download every bundle not shipped inside (and only those), fetches
#      them, and starts the hot-fix on the server's resource version.
#   2. A second start with the same storage asks the server for its version only; Ctrl-C ends it
#      cleanly, the script told of the quit after the frames it was given.
#   3. The server publishes two changed bundles at a higher version: exactly those are fetched.
#   4. A server that fails the version request: the retry dialog shows, and pressing its button
#      after the server has recovered carries the start-up through.
#   5. A version answer without a resource version lets the built-in manifest stand in, and it
#      lists no bundle manifest: the start-up cannot go on, so the dialog offers to check again,
#      and its button, once the server answers right, carries the start-up through.
#
#   tarvik_update_test.sh <tarvik> <veltra-resserver> <veltra-bundle> <sample build dir>
set -uo pipefail
tarvik=$1 resserver=$2 bundler=$3 sample=$4
work=$(mktemp -d)
trap 'stop_everything; rm -rf "$work"' EXIT
source "$(dirname "$0")/e2e_support.sh"

version_request() { echo "${server_url}Version?v=1.0.0&pf=Android"; }

serve_sample
manifest=$work/server/Android/ABFiles.txt

# 1. First start.
start_tarvik "$work/first.log" "$work/package" "$work/data"
confirm_download
expect_started "$(sample_version)"
quit_tarvik
first_fetch=$(fetchable "$manifest" "$work/package")
expect_in "$work/first.log" "VersionURL:$(version_request)"
expect_in "$work/first.log" "需要更新资源数：$(wc -l <<<"$first_fetch")"
expect_in "$work/first.log" "Resources of $(size_text "$manifest" "$first_fetch") need to be downloaded"
expect_in_order "$work/first.log" '[ui] Updating resources' '[ui] Update complete!' 'HotFix_Tarvik started' \
  'HotFix_Tarvik: quit after'
expect_no_problems "$work/first.log"
[ "$(bundle_requests "$server_log")" = "$first_fetch" ] ||
  fail "the first start fetched other bundles than those not shipped inside:"$'\n'"$(bundle_requests "$server_log")"
expect_bundles_match "$work/data" "$manifest" "$work/package"

# 2. Second start: the local manifest is current, so only the version is asked for.
mark=$(wc -l <"$server_log")
start_tarvik "$work/second.log" "$work/package" "$work/data"
expect_started "$(sample_version)"
# Ctrl-C ends it as cleanly as q: the script hears of the quit after the frames it was given.
interrupt_when_logged "$tarvik_pid" "$tarvik_log" "HotFix_Tarvik started"
close_tarvik
frames=$(sed -n 's/.*HotFix_Tarvik: quit after \([0-9]*\) frames.*/\1/p' "$work/second.log")
# The interrupt may come before the first frame after the start on a busy machine: 0 frames is a
# count too.
[ -n "$frames" ] || fail "the script's quit line is missing:"$'\n'"$(cat "$work/second.log")"
requests=$(tail -n "+$((mark + 1))" "$server_log" | cut -d' ' -f1-3)
[ "$requests" = "GET /Version 200" ] || fail "a second start made other requests than the version's:"$'\n'"$requests"
if grep -F '[ui] dialog:' "$work/second.log" | grep -qF -e "$confirm_dialog" -e "$retry_dialog"; then
  fail "a second start showed an update dialog:"$'\n'"$(cat "$work/second.log")"
fi
expect_no_problems "$work/second.log"

# 3. Two changed sources at the next resource version. The platform manifest bundle "Android" changes with
# them, as it holds every bundle's digest.
cp -r "$sample/bundle_sources" "$work/sources"
echo >>"$work/sources/UI/UIRoot.prefab"
echo >>"$work/sources/Scene/Level/Battle.scene"
next=$(($(sample_version) + 1))
"$bundler" build --src "$work/sources" --out "$work/server/Android" --platform Android --version "$next" --ext .bundle \
  --key "$sample/keys/manifest.key" >/dev/null || fail "veltra-bundle could not rebuild the server folder"
set_version_answer "$work/server" ResVersion "$next"
changed=$'Android\nscene/level/battle.scene.bundle\nui/uiroot.prefab.bundle'
mark=$(wc -l <"$server_log")
start_tarvik "$work/third.log" "$work/package" "$work/data"
press "Resources of $(size_text "$manifest" "$changed") need to be downloaded" OK "$downloading"
expect_started "$next"
quit_tarvik
requests=$(bundle_requests <(tail -n "+$((mark + 1))" "$server_log"))
[ "$requests" = "$changed" ] || fail "the update to version 2 fetched other bundles than the changed ones:"$'\n'"$requests"
expect_in "$work/third.log" "需要更新资源数：3"
expect_no_problems "$work/third.log"
expect_bundles_match "$work/data" "$manifest" "$work/package"
grep -qxF "ui/uiroot.prefab.bundle|$(md5sum <"$work/server/Android/ui/uiroot.prefab.bundle" | cut -d' ' -f1)|$(stat -c %s "$work/server/Android/ui/uiroot.prefab.bundle")|False|$next" \
  "$work/data/Android/ABFiles.txt" || fail "the changed built-in bundle is not recorded as downloaded:"$'\n'"$(cat "$work/data/Android/ABFiles.txt")"

# 4. The version request fails until the server is healed; every retry waits for the button.
server_faults '{"faults": ["status:/Version:500"]}'
mark=$(wc -l <"$server_log")
start_tarvik "$work/fourth.log" "$work/package" "$work/fresh-data"
press "$retry_dialog" OK VersionURL:
press "$retry_dialog" OK VersionURL:
await_dialog "$retry_dialog" OK
server_faults
press_shown VersionURL:
confirm_download
expect_started "$next"
quit_tarvik
expect_in "$work/fourth.log" "URL Error[$(version_request)]:"
failed=$(tail -n "+$((mark + 1))" "$server_log" | grep -c '^GET /Version 500')
[ "$failed" -eq 3 ] || fail "expected the first request and two retries to fail, not $failed requests"
expect_bundles_match "$work/fresh-data" "$manifest" "$work/package"

# 5. ResVersion 0: the built-in manifest is taken, and it lacks the platform manifest bundle.
set_version_answer "$work/server" ResVersion 0
start_tarvik "$work/fifth.log" "$work/package" "$work/fifth-data"
await_dialog "The game's resources could not be set up" OK
set_version_answer "$work/server" ResVersion "$next"
press_shown VersionURL:
confirm_download
expect_started "$next"
quit_tarvik
expect_in "$work/fifth.log" "Use StreamingABFiles"
expect_in "$work/fifth.log" "The start-up cannot go on with the resources the check accepted: "
expect_bundles_match "$work/fifth-data" "$manifest" "$work/package"

[ "$failures" -eq 0 ] && echo "tarvik update end-to-end: all checks passed"
exit "$failures"

#!/usr/bin/env bash
# Bad scripts in a real player: tarvik in development mode runs the test hot-fix (cs/test_hotfix),
# whose mode comes from TARVIK_TEST_SCRIPT.
#   - update-spins: SIGTERM while the frame update spins ends the player anyway, with the stack
#     where the script was stuck, the script's quit call, the settings saved, and exit status 1;
#   - start-throws: one error line naming the cause, the update screen says the game could not
#     start, and a --frames run exits with status 1;
#   - update-throws: the first three exceptions in full, then counting lines.
#
#   stuck_script_test.sh <tarvik> <veltra-resserver> <sample build dir> <test hot-fix .dll>
set -uo pipefail
tarvik=$(realpath "$1") resserver=$2 sample=$3 hotfix=$4
work=$(mktemp -d)
pid=
trap 'stop_server; [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/../e2e/e2e_support.sh"

# A game folder like the sample build's: ../Product/ holds the bundles and, here, the test hot-fix.
mkdir -p "$work/game/Product/ILR" "$work/game/run"
ln -s "$sample/Product/AssetBundles" "$work/game/Product/AssetBundles"
cp "$hotfix" "$work/game/Product/ILR/HotFix_Tarvik.dll"
cp "$hotfix.mdb" "$work/game/Product/ILR/HotFix_Tarvik.dll.mdb"
serve_sample

# Starts tarvik in the background with the script mode $1 and storage already at the server's
# version (no download dialog); its log is $work/$1.log. Further arguments go to tarvik.
start_player() {
  local mode=$1 data="$work/data-$1"
  shift
  mkdir -p "$data"
  cp -r "$work/server/Android" "$data/Android"
  (cd "$work/game/run" && TARVIK_TEST_SCRIPT=$mode exec "$tarvik" --editor --fps 60 --package "$work/package" \
    --data-dir "$data" --language English "$@") >"$work/$mode.log" 2>&1 </dev/null &
  pid=$!
}

# Waits for the run to end by itself; after `seconds` it is killed and counts as a failure.
# Sets `status`.
wait_for_end() {  # seconds
  local deadline=$((SECONDS + $1))
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      fail "the player did not end within $1 s"
      kill -9 "$pid"
      break
    fi
    sleep 0.05
  done
  wait "$pid"
  status=$?
  pid=
}

# A frame update that never returns, then SIGTERM.
start_player update-spins
wait_for_text "$work/update-spins.log" "[SYS:]test hot-fix spinning" 60 || give_up "the script did not start spinning:"$'\n'"$(cat "$work/update-spins.log")"
# The load saved the settings; only the stop's own save can bring the file back.
rm "$work/data-update-spins/settings.json"
sent=$(date +%s.%N)
kill -TERM "$pid"
wait_for_end 20
echo "SIGTERM to exit: $(echo "$(date +%s.%N) - $sent" | bc) s"
[ "$status" -eq 1 ] || fail "the stuck player exited with $status, not 1"
expect_in_order "$work/update-spins.log" "[SYS:]test hot-fix spinning" \
  "Error: script call HotFix_Tarvik.Main.Update did not end when the player was asked to stop; stopping it where it is:" \
  "  at HotFix_Tarvik.Main.Spin () " "  at HotFix_Tarvik.Main.Update (single) " \
  "Error: script call HotFix_Tarvik.Main.Update did not give way; the player quits without it" \
  "[SYS:]test hot-fix: quit after 1 frames"
[ -f "$work/data-update-spins/settings.json" ] || fail "the stuck player's settings were not saved"

# An exception in Start.
start_player start-throws --frames 120
wait_for_end 60
[ "$status" -eq 1 ] || fail "a run whose script could not start exited with $status, not 1"
count=$(grep -c "^Error: HotFix_Tarvik could not start: System.InvalidOperationException: start failed on purpose" "$work/start-throws.log")
[ "$count" -eq 1 ] || fail "expected one line naming the start failure, found $count:"$'\n'"$(cat "$work/start-throws.log")"
expect_in "$work/start-throws.log" "The game could not start. Please restart it or contact support."

# An exception in every frame.
start_player update-throws --frames 150
wait_for_end 60
[ "$status" -eq 0 ] || fail "a run whose update throws exited with $status:"$'\n'"$(grep -v '^\[ui\]' "$work/update-throws.log" | tail -30)"
count=$(grep -c "^Error: HotFix_Tarvik.Main.Update threw: System.InvalidOperationException: update failed on purpose" "$work/update-throws.log")
[ "$count" -eq 3 ] || fail "expected the first three update exceptions in full, found $count"
expect_in "$work/update-throws.log" "  at HotFix_Tarvik.Main.Fail (System.Int32 frame) [0x"
expect_in "$work/update-throws.log" "Error: HotFix_Tarvik.Main.Update threw "

[ "$failures" -eq 0 ] && echo "stuck and failing scripts: all checks passed"
exit "$failures"

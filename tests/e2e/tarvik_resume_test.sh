#!/usr/bin/env bash
# End-to-end: a first-start update killed with SIGKILL at several points, then started again with
# the same storage and a healthy server. The restart must complete with every file matching its
# MD5 and no partial file left, offering and fetching again exactly the files that had not arrived:
#   - while every transfer is stalled part way: all of them;
#   - once the local manifest has been saved in the middle, all files but one having arrived and the
#     one still stalled: that one;
#   - after the final save, before the start-up goes on: none, and no dialog.
# A file killed part way goes on from the bytes it had staged (a Range request answered 206).
#
#   tarvik_resume_test.sh <tarvik> <veltra-resserver> <sample build dir>
set -uo pipefail
tarvik=$1 resserver=$2 sample=$3
work=$(mktemp -d)
trap 'stop_everything; rm -rf "$work"' EXIT
source "$(dirname "$0")/e2e_support.sh"

serve_sample
manifest=$work/server/Android/ABFiles.txt
fetch=$(fetchable "$manifest" "$work/package")

# Stalls every download after 100 bytes.
stall_all=$(jq -Rnc '{faults: [inputs | "stall:/Android/" + . + ":100"]}' <<<"$fetch")
# Stalls the hot-fix assembly half way; the other files arrive.
stall_one='{"faults":["stall:/Android/data/hotfix/hotfix_tarvik.bytes.bundle:3000"]}'

# Kill-point conditions, checked against the killed run.
transfers_stalled() { [ "$(tail -n "+$((mark + 1))" "$server_log" | grep -c '\[stall\]')" -ge 5 ]; }
# The download's first save lists no fetched file yet; a later one lists all but the stalled one.
interim_saved() {
  [ "$(grep -c '|False|' "$data/Android/ABFiles.txt" 2>/dev/null)" = "$(($(wc -l <<<"$fetch") - 1))" ]
}
update_complete() { grep -qF '[ui] Update complete!' "$tarvik_log"; }

kill_points=(
  # name | server faults | killed when | the files the restart fetches, comma-separated
  "transfers-under-way|$stall_all|transfers_stalled|$(paste -sd, <<<"$fetch")"
  "after-interim-save|$stall_one|interim_saved|data/hotfix/hotfix_tarvik.bytes.bundle"
  "after-final-save|{}|update_complete|"
)
for point in "${kill_points[@]}"; do
  IFS='|' read -r name faults condition refetch <<<"$point"
  data=$work/$name
  server_faults "$faults"
  mark=$(wc -l <"$server_log")
  start_tarvik "$work/$name.killed.log" "$work/package" "$data"
  confirm_download
  wait_until 30 "$condition" || give_up "$name: the run never reached its kill point:"$'\n'"$(cat "$tarvik_log")"
  kill_tarvik
  if grep -qF 'HotFix_Tarvik started' "$work/$name.killed.log"; then fail "$name: the run had finished before the kill"; fi
  server_faults

  # The restart's dialog offers only the bytes still to fetch.
  refetch=$(tr , '\n' <<<"$refetch")
  mark=$(wc -l <"$server_log")
  start_tarvik "$work/$name.restart.log" "$work/package" "$data"
  [ -z "$refetch" ] || press "Resources of $(size_text "$manifest" "$refetch") need to be downloaded" OK "$downloading"
  expect_started "$(sample_version)"
  quit_tarvik
  requests=$(bundle_requests <(tail -n "+$((mark + 1))" "$server_log"))
  [ "$requests" = "$refetch" ] || fail "$name: the restart fetched"$'\n'"$requests"$'\n'"instead of"$'\n'"$refetch"
  expect_bundles_match "$data" "$manifest" "$work/package"
  expect_no_problems "$work/$name.restart.log"
  if [ "$name" = after-interim-save ]; then
    rest=$(($(stat -c %s "$work/server/Android/$refetch") - 3000))
    tail -n "+$((mark + 1))" "$server_log" | grep -qxF "GET /Android/$refetch 206 $rest" ||
      fail "$name: the restart did not go on from the 3000 bytes staged:"$'\n'"$(tail -n "+$((mark + 1))" "$server_log")"
  fi
done

[ "$failures" -eq 0 ] && echo "tarvik resume end-to-end: all checks passed"
exit "$failures"

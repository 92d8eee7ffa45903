#!/usr/bin/env bash
# End-to-end: the sample game as a player meets it, driven through the terminal presenter's keys.
# After the first start's download the script closes the update screen and shows its main panel
# (a localized title, the resource version, the start counter, the monsters of the configuration
# table); its Popup button opens the popup and Close closes it; News fetches a JSON document from
# the game server and shows its headline; Language switches the title and the monster names to the
# next language; Advert loads a reward advert from the desktop's host activity (a Java VM), shows it
# and shows the reward the host sends back; Level plays the sample level on its own HUD and Back
# leaves it; Quit ends the player with status 0. A second start counts the run again and keeps
# the language, both from stored settings.
#
#   tarvik_sample_game_test.sh <tarvik> <veltra-resserver> <sample build dir>
set -uo pipefail
tarvik=$1 resserver=$2 sample=$3
work=$(mktemp -d)
trap 'stop_everything; rm -rf "$work"' EXIT
source "$(dirname "$0")/e2e_support.sh"

panel="Resource version $(sample_version)"
headline=$(jq -r .headline "$sample/server/news.json")

# Ends the run through the panel's Quit button and checks it ended with status 0.
quit_by_button() {
  local found
  found=$(grep -F '[ui] dialog:' "$tarvik_log" | grep -F -- "$panel" | tail -1)
  dialog_button=$(grep -oE "\[[1-9]\] Quit" <<<"$found" | head -1 | tr -dc 0-9)
  [ -n "$dialog_button" ] || give_up "no Quit button on screen:"$'\n'"$(cat "$tarvik_log")"
  quit_tarvik "$dialog_button"
}

# The level, as its HUD shows it: the path's waypoints in turn, two waves of four monsters that
# take two hits each at the kill-all waypoint, the behaviour tree and the hero's animation; Back
# leaves the level and shows the main panel again.
hud_shows() { grep -F '[ui] dialog: Level 3 |' "$tarvik_log" | grep -qF -- "$1"; }
play_level() {
  local text
  press_on_screen "$panel" Level 'HotFix_Tarvik: level 3 entered'
  for text in '| Waypoint 0 reached | Monsters alive: 0 | Hits: 0 | Monster tree: Selector, 2 children | Hero: 2 frames, playing | [1] Back' \
      '| Waypoint 1 reached: clear the monsters | Monsters alive: 4 (wave 1 of 2) | Hits: 0 |' \
      '| Monsters alive: 4 (wave 2 of 2) | Hits: 8 |' \
      '| Monsters alive: 0 (wave 2 of 2) | Hits: 16 |' \
      '| Waypoint 2 reached: resting 3 s |' \
      '| Waypoint 3 reached |' \
      '| Path complete: the gate is open |'; do
    wait_until 60 hud_shows "$text" || give_up "the HUD did not show '$text':"$'\n'"$(cat "$tarvik_log")"
  done
  press 'Path complete' Back 'HotFix_Tarvik: level left'
  await_dialog "$panel" Level
}

serve_sample
start_tarvik "$work/first.log" "$work/package" "$work/data"
confirm_download
expect_started "$(sample_version)"
wait_for_text "$tarvik_log" 'main panel shown' 30 || give_up "the main panel did not show:"$'\n'"$(cat "$tarvik_log")"
expect_in "$work/first.log" "[ui] dialog: Tarvik | $panel | Started 1 time | Monsters: Slime, Bat, Cave Troll |"
press "$panel" Popup '[ui] dialog: A popup, opened with a scale animation | ['
press 'A popup, opened with a scale animation' Close 'HotFix_Tarvik: popup closed'
press_on_screen "$panel" News "| News: $headline |"
press_on_screen "$panel" Language "[ui] dialog: タルヴィク | Resource version $(sample_version) |"
expect_in "$work/first.log" '| Monsters: スライム, コウモリ, トロール |'
press_on_screen "$panel" Advert '| Reward: gold_100 |'
play_level
quit_by_button
expect_in_order "$work/first.log" 'HotFix_Tarvik started' 'HotFix_Tarvik: main panel shown' "News: $headline" \
  'HotFix_Tarvik: reward earned: gold_100' 'HotFix_Tarvik: level 3 entered' 'HotFix_Tarvik: level path complete' \
  'HotFix_Tarvik: level left' \
  'HotFix_Tarvik: quit after'
if grep -q 'Initializing resources' <(sed -n '/main panel shown/,$p' "$work/first.log"); then
  fail "the update screen was still shown after the main panel:"$'\n'"$(cat "$work/first.log")"
fi
expect_no_problems "$work/first.log"

# The counter survives the restart; the storage is current, so no download is offered.
start_tarvik "$work/second.log" "$work/package" "$work/data"
expect_started "$(sample_version)"
wait_for_text "$tarvik_log" 'main panel shown' 30 || give_up "the main panel did not show again:"$'\n'"$(cat "$tarvik_log")"
expect_in "$work/second.log" "[ui] dialog: タルヴィク | $panel | Started 2 times | Monsters: スライム, コウモリ, トロール |"
quit_by_button
expect_no_problems "$work/second.log"

[ "$failures" -eq 0 ] && echo "sample game end-to-end: all checks passed"
exit "$failures"

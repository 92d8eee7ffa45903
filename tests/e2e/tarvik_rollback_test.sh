#!/usr/bin/env bash
# End-to-end: an update from the sample's resource version V to V + 1 killed with SIGKILL once one
# changed bundle has been replaced on disk and another is still under way, then started again
# against a server that has gone back:
#   - rollback: the server is at version V again;
#   - revert: the server publishes version V + 2, whose bundles are version V's bytes again.
# The restart must end with every file matching the server's manifest: no file replaced by the
# killed run may be taken for the old version's.
#
#   tarvik_rollback_test.sh <tarvik> <veltra-resserver> <veltra-bundle> <sample build dir>
set -uo pipefail
tarvik=$1 resserver=$2 bundler=$3 sample=$4
work=$(mktemp -d)
trap 'stop_everything; rm -rf "$work"' EXIT
source "$(dirname "$0")/e2e_support.sh"

serve_sample
base=$(sample_version)
cp -r "$work/server" "$work/version$base"
battle=scene/level/battle.scene.bundle
stalled=ui/uiroot.prefab.bundle

# Version V + 1 changes the battle scene and the UI root (and so the manifest bundle).
cp -r "$sample/bundle_sources" "$work/sources"
echo >>"$work/sources/UI/UIRoot.prefab"
echo >>"$work/sources/Scene/Level/Battle.scene"
"$bundler" build --src "$work/sources" --out "$work/version$((base + 1))/Android" --platform Android \
  --version $((base + 1)) --ext .bundle --key "$sample/keys/manifest.key" >/dev/null || give_up "veltra-bundle could not build V + 1"
# Version V + 2 is version V's sources again.
"$bundler" build --src "$sample/bundle_sources" --out "$work/version$((base + 2))/Android" --platform Android \
  --version $((base + 2)) --ext .bundle --key "$sample/keys/manifest.key" >/dev/null || give_up "veltra-bundle could not build V + 2"

# Serves the platform folder of `version` (V, V + 1 or V + 2) at resource version `version`.
serve_version() {  # version
  rm -rf "$work/server/Android"
  cp -r "$work/version$1/Android" "$work/server/Android"
  set_version_answer "$work/server" ResVersion "$1"
}

battle_is_new() {
  [ "$(md5sum <"$data/Android/$battle" 2>/dev/null | cut -d' ' -f1)" = "$(md5sum <"$work/version$((base + 1))/Android/$battle" | cut -d' ' -f1)" ]
}

for case in "rollback:$base" "revert:$((base + 2))"; do
  name=${case%%:*} next=${case##*:}
  data=$work/$name
  # Installed at version V.
  serve_version "$base"
  start_tarvik "$work/$name.first.log" "$work/package" "$data"
  confirm_download
  expect_started "$base"
  quit_tarvik
  # The update to V + 1, killed with the battle scene replaced and the UI root under way.
  serve_version $((base + 1))
  server_faults "{\"faults\": [\"stall:/Android/$stalled:100\"]}"
  start_tarvik "$work/$name.killed.log" "$work/package" "$data"
  confirm_download
  wait_until 30 battle_is_new || give_up "$name: the battle scene of V + 1 never arrived:"$'\n'"$(cat "$tarvik_log")"
  kill_tarvik
  server_faults
  # The server has gone back.
  serve_version "$next"
  start_tarvik "$work/$name.restart.log" "$work/package" "$data"
  press "need to be downloaded" OK "$downloading"
  expect_started "$next"
  quit_tarvik
  expect_bundles_match "$data" "$work/server/Android/ABFiles.txt" "$work/package"
  expect_no_problems "$work/$name.restart.log"
done

[ "$failures" -eq 0 ] && echo "tarvik rollback end-to-end: all checks passed"
exit "$failures"

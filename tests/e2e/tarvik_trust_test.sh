#!/usr/bin/env bash
# End-to-end: remote manifests the release player must refuse. For each, a first start fetches the
# manifest and its signature, shows a retry dialog, fetches no bundle and writes nothing, neither a
# local manifest nor a file outside its data folder:
#   - the signed manifest with one byte changed afterwards, and a manifest signed with another key:
#     as if the manifest could not be fetched ("Could not reach the server");
#   - manifests signed with the right key that name "../x" or "../../x", whose bytes the server
#     holds at the place that name leads to: as a manifest that does not parse ("The server's
#     platform settings are wrong").
#
#   tarvik_trust_test.sh <tarvik> <veltra-resserver> <veltra-bundle> <sample build dir>
set -uo pipefail
tarvik=$1 resserver=$2 bundler=$3 sample=$4
work=$(mktemp -d)
trap 'stop_everything; rm -rf "$work"' EXIT
source "$(dirname "$0")/e2e_support.sh"

serve_sample
manifest=$work/server/Android/ABFiles.txt
cp "$manifest" "$work/ABFiles.txt.good"
"$bundler" keygen --out "$work/other-key" >/dev/null || fail "veltra-bundle keygen failed"

sign() {  # key
  "$bundler" sign --manifest "$manifest" --key "$1" >/dev/null || fail "veltra-bundle sign failed"
}

# One hexadecimal digit of the hot-fix assembly's digest, changed after signing.
tampered() {
  sign "$sample/keys/manifest.key"
  sed -i -E '/^data\/hotfix\/hotfix_tarvik\.bytes\.bundle\|/ { s/\|0/|1/; t; s/\|[1-9a-f]/|0/ }' "$manifest"
}
other_key() { sign "$work/other-key/manifest.key"; }

# An entry named `name` whose bytes the server holds where that name leads from its platform folder.
escaping_name() {  # name
  echo "payload written outside" >"$work/server/x"
  echo "$1|$(md5sum <"$work/server/x" | cut -d' ' -f1)|$(stat -c %s "$work/server/x")|False|1" >>"$manifest"
  sign "$sample/keys/manifest.key"
}

unparsable_dialog="The server's platform settings are wrong"
# the manifest made by | the dialog shown
cases=(
  "tampered|$retry_dialog"
  "other_key|$retry_dialog"
  "escaping_name ../x|$unparsable_dialog"
  "escaping_name ../../x|$unparsable_dialog"
)
for i in "${!cases[@]}"; do
  IFS='|' read -r case dialog <<<"${cases[$i]}"
  cp "$work/ABFiles.txt.good" "$manifest"
  $case
  run=$work/run$i
  mkdir -p "$run"
  mark=$(wc -l <"$server_log")
  start_tarvik "$run.log" "$work/package" "$run/data"
  await_dialog "$dialog" OK
  quit_tarvik
  requests=$(tail -n "+$((mark + 1))" "$server_log" | cut -d' ' -f1-3 | sort -u)
  [ "$requests" = $'GET /Android/ABFiles.txt 200\nGET /Android/ABFiles.txt.sig 200\nGET /Version 200' ] ||
    fail "$case: expected the version, the manifest and its signature to be fetched, nothing else:"$'\n'"$requests"
  [ ! -e "$run/data/Android/ABFiles.txt" ] || fail "$case: a local manifest was written"
  written=$(find "$work" -name x ! -path "$work/server/x")
  [ -z "$written" ] || fail "$case: the client wrote $written"
done

[ "$failures" -eq 0 ] && echo "tarvik trust end-to-end: all checks passed"
exit "$failures"

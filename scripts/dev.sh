#!/usr/bin/env bash
# The development loop from the repository root: builds what a development run needs (debug), puts
# the build's bundles and manifest into a data folder of its own as an installed device would hold
# them, starts the sample resource server, and runs tarvik as inside the engine's editor from the
# sample build's Project folder (configuration tables read from the sources, the hot-fix from
# Product/ILR/). So edit, then scripts/dev.sh: the run has the new build, with no download dialog.
# The data folder is build/debug/sample/dev-data (stored settings and the log tarvik.log stay there);
# the server's request log is build/debug/sample/dev-resserver.log. Extra arguments go to tarvik.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/debug
cmake --preset debug >/dev/null
cmake --build --preset debug --target tarvik veltra-resserver sample_manifest_signature
sample=$build/sample
data=$sample/dev-data

# What an update to this build would have left: the server's bundles and its manifest.
mkdir -p "$data/Android"
cp -r "$sample/server/Android/." "$data/Android/"

url=$(jq -r .settings.ReleaseServerURL "$sample/package/app.json")
[[ "$url" =~ ^http://127\.0\.0\.1:([0-9]+)/$ ]] || { echo "dev.sh: ReleaseServerURL must be http://127.0.0.1:PORT/, not $url" >&2; exit 1; }
port=${BASH_REMATCH[1]}
server_log=$sample/dev-resserver.log
"$build/tools/resserver/veltra-resserver" --root "$sample/server" --port "$port" >"$server_log" 2>&1 &
server=$!
stop_server() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
}
trap stop_server EXIT
until grep -q "listening on" "$server_log"; do
  kill -0 "$server" 2>/dev/null || { echo "dev.sh: the resource server did not start on port $port:" >&2; cat "$server_log" >&2; exit 1; }
  sleep 0.1
done
tarvik=$(realpath "$build/app/tarvik")
data=$(realpath "$data")
cd "$sample/Project"
"$tarvik" --editor --data-dir "$data" "$@"

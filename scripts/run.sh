#!/usr/bin/env bash
# Builds the release configuration and shows a first start of the tarvik player on the sample
# package: the sample resource server runs on loopback at the package's release server address
# (ReleaseServerURL in app.json), and tarvik runs in release mode on fresh persistent storage, so
# the update screen offers every bundle not shipped inside the package (press the OK button's digit
# to download), then the start-up goes on into the hot-fix script. The server stops when tarvik
# ends; its request log is left in build/release/sample/resserver.log.
# Extra arguments go to tarvik (see tarvik --help); without --frames it runs until Ctrl-C or q.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
# What the run needs, not every test and benchmark: the player with the sample package and its
# built-in bundles, the resource server, and the server's signed bundles.
cmake --build --preset release --target tarvik veltra-resserver sample_manifest_signature
sample=build/release/sample

url=$(jq -r .settings.ReleaseServerURL "$sample/package/app.json")
if [[ ! "$url" =~ ^http://127\.0\.0\.1:([0-9]+)/$ ]]; then
  echo "run.sh: the package's ReleaseServerURL must be http://127.0.0.1:PORT/, not $url" >&2
  exit 1
fi
port=${BASH_REMATCH[1]}
data=$(mktemp -d)
server_log=$sample/resserver.log
build/release/tools/resserver/veltra-resserver --root "$sample/server" --port "$port" >"$server_log" 2>&1 &
server=$!
# The run's exit status is tarvik's, whatever the server's is when it is stopped.
stop_server() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$data"
}
trap stop_server EXIT
until grep -q "listening on" "$server_log"; do
  if ! kill -0 "$server" 2>/dev/null; then
    echo "run.sh: the resource server did not start on port $port (is the port taken?):" >&2
    cat "$server_log" >&2
    exit 1
  fi
  sleep 0.1
done
build/release/app/tarvik --data-dir "$data" "$@"

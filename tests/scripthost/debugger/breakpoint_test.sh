#!/usr/bin/env bash
# A real soft debugger against a development run of tarvik with the sample hot-fix. With the stored
# debug switch "Reporter_msglog" on, the script runtime's agent listens on 127.0.0.1:56000 and the
# breakpoint client stops a frame in HotFix_Tarvik.Main.Update; with the switch off nothing of the
# run listens there. Exits 77 (skipped) when another process holds the port.
#
#   breakpoint_test.sh <tarvik> <sample build dir> <BreakpointClient.exe> <sample hot-fix sources>
#                      <veltra-resserver>
set -uo pipefail
tarvik=$(realpath "$1") sample=$2 client=$3 hotfix_sources=$4 resserver=$5
port=56000
work=$(mktemp -d)
# A folder of its own in the sample build, so that ../Product/ is the sample's code and bundles.
run_dir=$(mktemp -d "$sample/debugger-run.XXXXXX")
pid=
stop_host() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; fi
  pid=
}
trap 'stop_host; stop_server; rm -rf "$work" "$run_dir"' EXIT
source "$(dirname "$0")/../../e2e/e2e_support.sh"

# The start-up asks the version server first; with storage already at the server's version it
# goes on without a download.
serve_sample

# Inodes of the sockets listening on $port (state 0A; addresses are hex).
listening_inodes() {
  awk -v port=":$(printf '%04X' "$port")" \
    '$4 == "0A" && substr($2, length($2) - 4) == port { print $10 }' /proc/net/tcp /proc/net/tcp6
}
listens() {  # pid
  local inode
  for inode in $(listening_inodes); do
    ls -l "/proc/$1/fd" 2>/dev/null | grep -qF "socket:[$inode]" && return 0
  done
  return 1
}

# Starts tarvik in development mode with the debug switch $1 (0 or 1) stored, and waits until the
# hot-fix has started: its load is what starts the script runtime, and with it the agent.
start_host() {
  local data="$work/data$1" log="$work/host$1.log"
  mkdir -p "$data"
  cp -r "$work/server/Android" "$data/Android"
  printf '{"Reporter_msglog": %d}\n' "$1" >"$data/settings.json"
  (cd "$run_dir" && exec "$tarvik" --editor --fps 60 --package "$work/package" --data-dir "$data") >"$log" 2>&1 </dev/null &
  pid=$!
  for _ in $(seq 600); do
    grep -q 'HotFix_Tarvik started' "$log" && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  fail "the hot-fix did not start with the debug switch $1:"$'\n'"$(cat "$log")"
  return 1
}

if [ -n "$(listening_inodes)" ]; then
  echo "SKIPPED: port $port is taken by another process; the agent could not listen there"
  exit 77
fi

if start_host 0 && listens "$pid"; then fail "with the debug switch off the run listens on $port"; fi
stop_host

# The agent opens its socket on a thread of its own, so give it a moment after the hot-fix started.
wait_until_listening() {
  for _ in $(seq 300); do
    listens "$pid" && return 0
    sleep 0.1
  done
  return 1
}

if start_host 1; then
  if ! wait_until_listening; then
    # Tests of other projects on a shared machine may take the port between our check and the bind.
    if [ -n "$(listening_inodes)" ] || grep -q "debugger port $port is taken" "$work/host1.log"; then
      echo "SKIPPED: port $port was taken by another process while the run started"
      exit 77
    fi
    fail "with the debug switch on the run does not listen on $port"
  fi
  output=$(timeout 40 mono "$client" "$port" 20 2>&1)
  status=$?
  echo "$output"
  [ "$status" -eq 0 ] || fail "the breakpoint client exited with $status"
  # The hit is reported at Update's opening line, as the symbols loaded from memory map it.
  update=$(grep -n 'static void Update(' "$hotfix_sources/Main.cs" | cut -d: -f1)
  expected="breakpoint hit: HotFix_Tarvik.Main.Update at $hotfix_sources/Main.cs:$((update + 1))"
  grep -qF -- "$expected" <<<"$output" || fail "expected '$expected'"
  kill -0 "$pid" 2>/dev/null || fail "the run did not survive the debugger's detach:"$'\n'"$(cat "$work/host1.log")"
fi

[ "$failures" -eq 0 ] && echo "debugger breakpoint: all checks passed"
exit "$failures"

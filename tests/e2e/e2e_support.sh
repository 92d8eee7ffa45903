# Shared by the end-to-end scripts (sourced): failure counting, log checks, and ending a run with
# Ctrl-C once it has logged a given text.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expect_in() {  # log text
  grep -qF -- "$2" "$1" || fail "expected '$2' in the log:"$'\n'"$(cat "$1")"
}

# Checks that the texts appear in the log in the order given.
expect_in_order() {  # log text...
  local log=$1 previous=0 text line
  shift
  for text in "$@"; do
    line=$(grep -nF -- "$text" "$log" | head -1 | cut -d: -f1)
    if [ -z "$line" ]; then fail "expected '$text' in the log:"$'\n'"$(cat "$log")"; return; fi
    [ "$line" -gt "$previous" ] || fail "'$text' came before an earlier step:"$'\n'"$(cat "$log")"
    previous=$line
  done
}

# Sends SIGINT to the run `pid` once `log` holds `text` (or after 20 s, or when it ended), waits for
# it and checks that it quit cleanly.
interrupt_when_logged() {  # pid log text
  local pid=$1 log=$2 text=$3 status
  for _ in $(seq 200); do
    grep -qF -- "$text" "$log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -INT "$pid"
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "Ctrl-C ended the run with status $status"
}

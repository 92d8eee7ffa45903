# Shared by the end-to-end scripts (sourced): failure counting, log checks, ending a run with Ctrl-C
# once it has logged a given text, and (second half) runs of the release player against a resource
# server of the test's own, answering the update screen's dialogs through the terminal presenter.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# For a failure that leaves nothing further to check: counts it and ends the script.
give_up() { fail "$@"; exit "$failures"; }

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

# Checks that `log` has no problem lines (error, exception or warning level) but those the shell
# writes at error level on a good start: the version URL, the number of files to update, and the
# bundle facade's success line "Initialize".
expect_no_problems() {  # log
  local problems
  problems=$(grep -E '^(Error|Exception|Warning):' "$1" | grep -vE '^Error: (VersionURL:|需要更新资源数：|Initialize$)')
  [ -z "$problems" ] || fail "problem lines in the log:"$'\n'"$problems"
}

# Sends SIGINT to the run `pid` once `log` holds `text` (a run that ended first, or a minute
# without it, is a failure), waits for it and checks that it quit cleanly.
interrupt_when_logged() {  # pid log text
  local pid=$1 log=$2 text=$3 status deadline=$((SECONDS + 60))
  until grep -qF -- "$text" "$log"; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
      fail "'$text' was not logged before the interrupt"
      break
    fi
    sleep 0.1
  done
  kill -INT "$pid"
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "Ctrl-C ended the run with status $status"
}

# ---------------------------------------------------------------------------------------------------
# Update runs: the release player against a resource server on loopback. A script that uses these
# sets `work` (its temp folder), `tarvik`, `resserver` and `sample` (the sample build folder), and
# calls stop_everything in its EXIT trap.

# Runs `command` every 0.1 s until it succeeds; returns 1 when it has not after `seconds`.
wait_until() {  # seconds command...
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Waits until `file` holds `text`; returns 1 after `seconds` (default 30) without it.
wait_for_text() {  # file text [seconds]
  wait_until "${3:-30}" grep -qF -- "$2" "$1" 2>/dev/null
}

# The resource version of the sample build's bundles (veltra-bundle takes the next one whenever
# they change, so a build tree that has seen changes is past 1).
sample_version() { head -n 1 "$sample/server/Android/ABFiles.txt" | cut -d'|' -f1; }

# A copy of the sample server folder (version answer, Version.txt, signed manifest, bundles).
copy_server() {  # dest
  cp -r "$sample/server" "$1"
}

# Sets `field` of the version answers of the server folder `root` (Version.json and every record
# of Version.txt) to the JSON value `value`.
set_version_answer() {  # root field value
  local root=$1 file
  for file in Version.json Version.txt; do
    jq --arg field "$2" --argjson value "$3" '(if type == "array" then .[] else . end)[$field] = $value' \
      "$root/$file" >"$root/$file.new" && mv "$root/$file.new" "$root/$file"
  done
}

# A copy of the sample package whose release server is `url`.
make_package() {  # dest url
  cp -r "$sample/package" "$1"
  jq --arg url "$2" '.settings.ReleaseServerURL = $url' "$sample/package/app.json" >"$1/app.json"
}

# Starts veltra-resserver on a free loopback port serving `root`, with further options (faults, a
# delay), and points root's version answers at it. Sets server_pid, server_url (ending in "/") and
# server_log (one line per request).
start_resserver() {  # root [veltra-resserver options...]
  local root=$1
  shift
  server_log=$(mktemp "$work/resserver.XXXXXX")
  "$resserver" --root "$root" --port 0 "$@" >"$server_log" 2>&1 &
  server_pid=$!
  wait_for_text "$server_log" "listening on" 30 || give_up "veltra-resserver did not start:"$'\n'"$(cat "$server_log")"
  server_url=$(sed -n 's|.*listening on \(http://[^ ]*/\)$|\1|p' "$server_log")
  set_version_answer "$root" ResURL "\"${server_url}Android/\""
}

# The usual set-up of a run: a copy of the sample server folder in $work/server served by
# veltra-resserver, and a copy of the sample package in $work/package whose release server it is.
serve_sample() {
  copy_server "$work/server"
  start_resserver "$work/server"
  make_package "$work/package" "$server_url"
}

stop_server() {
  [ -n "${server_pid:-}" ] || return 0
  kill "$server_pid" 2>/dev/null
  wait "$server_pid" 2>/dev/null
  server_pid=
}

# The server's admin endpoint: sets faults (a JSON body as `veltra-resserver --help` shows), or,
# without an argument, removes them all.
server_faults() {  # [json]
  if [ $# -eq 0 ]; then
    curl -fsS -o /dev/null -X DELETE "${server_url}_faults" || fail "could not clear the server's faults"
  else
    curl -fsS -o /dev/null -X POST --data "$1" "${server_url}_faults" || fail "could not set the server's faults: $1"
  fi
}

# The bundle files `log` (the server's) shows requested, one name per line, sorted, without the
# manifest and its signature.
bundle_requests() {  # server log
  sed -n 's|^GET /Android/\([^ ]*\) .*|\1|p' "$1" | grep -vxE 'ABFiles\.txt(\.sig)?' | sort -u
}

# Starts tarvik as a user's device runs it (release, English) on `package` with persistent storage
# `data`, writing to `log`. Its standard input is a FIFO kept open here, so press and quit_tarvik
# type into its terminal presenter. Sets tarvik_pid and tarvik_log.
start_tarvik() {  # log package data [tarvik options...]
  tarvik_log=$1
  local package=$2 data=$3 keys
  shift 3
  keys=$(mktemp -u "$work/keys.XXXXXX")
  mkfifo "$keys"
  "$tarvik" --package "$package" --data-dir "$data" --language English "$@" <"$keys" >"$tarvik_log" 2>&1 &
  tarvik_pid=$!
  exec {keys_fd}>"$keys"
  dialog_lines=0
}

# Waits for a dialog that shows `text` and has a button labelled `label` to appear after the last
# one waited for, and sets dialog_button to that button's digit. Gives up when none appears within
# `seconds` (default 30) or the run ends.
await_dialog() {  # text label [seconds]
  local text=$1 label=$2 deadline=$((SECONDS + ${3:-30})) found
  while :; do
    found=$(tail -n "+$((dialog_lines + 1))" "$tarvik_log" | grep -nF '[ui] dialog:' | grep -F -- "$text" | grep -F -- "] $label" | head -1)
    [ -n "$found" ] && break
    if [ "$SECONDS" -ge "$deadline" ] || ! kill -0 "$tarvik_pid" 2>/dev/null; then
      give_up "no dialog with '$text' and a button '$label':"$'\n'"$(cat "$tarvik_log")"
    fi
    sleep 0.1
  done
  dialog_lines=$((dialog_lines + ${found%%:*}))
  dialog_button=$(grep -oE "\[[1-9]\] $label" <<<"$found" | head -1 | tr -dc 0-9)
}

# Types keys into the run's terminal presenter. A run that has ended takes none: that is a failure,
# not a SIGPIPE that would end the script without a word.
type_keys() {  # keys
  (trap '' PIPE && printf '%s' "$1" >&"$keys_fd") 2>/dev/null || fail "tarvik was gone when '$1' was typed:"$'\n'"$(tail -20 "$tarvik_log")"
}

lines_with() { grep -cF -- "$1" "$tarvik_log"; }
more_lines_with() { [ "$(lines_with "$1")" -gt "$2" ]; }

# Presses the button of the dialog await_dialog found, as a user would, and waits for the run to
# show that it acted: a new line with `effect`. Gives up when none comes within 30 s.
press_shown() {  # effect
  local effect=$1 before
  before=$(lines_with "$effect")
  type_keys "$dialog_button"
  wait_until 30 more_lines_with "$effect" "$before" ||
    give_up "pressing [$dialog_button] did not lead to '$effect':"$'\n'"$(cat "$tarvik_log")"
}

# Presses the button labelled `label` of the next dialog that shows `text`, until `effect` shows.
press() {  # text label effect
  await_dialog "$1" "$2"
  press_shown "$3"
}

# Presses the button labelled `label` of the dialog showing `text` that is on screen now (the
# latest one shown with that text, which may have appeared before the last dialog waited for),
# until `effect` shows.
press_on_screen() {  # text label effect
  local found
  found=$(grep -F '[ui] dialog:' "$tarvik_log" | grep -F -- "$1" | grep -F -- "] $2" | tail -1)
  [ -n "$found" ] || give_up "no dialog with '$1' and a button '$2' is shown:"$'\n'"$(cat "$tarvik_log")"
  dialog_button=$(grep -oE "\[[1-9]\] $2" <<<"$found" | head -1 | tr -dc 0-9)
  press_shown "$3"
}

# The update screen's texts in English.
confirm_dialog='need to be downloaded'
retry_dialog='Could not reach the server'
downloading='[ui] Updating resources'

# Accepts the download the update screen offers.
confirm_download() {
  press "$confirm_dialog" OK "$downloading"
}

# Waits for the hot-fix script to start on resource version `version`, the end of a completed
# update; gives up when it does not within `seconds` (default 30).
expect_started() {  # version [seconds]
  wait_for_text "$tarvik_log" "HotFix_Tarvik started on resource version $1" "${2:-30}" ||
    give_up "the hot-fix did not start on resource version $1:"$'\n'"$(cat "$tarvik_log")"
}

# Quits the run as a user would (q, or the given keys: a Quit button's digit) and checks that it
# ended cleanly within 30 s.
quit_tarvik() {  # [keys]
  local deadline=$((SECONDS + 30)) status
  type_keys "${1:-q}"
  while kill -0 "$tarvik_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
  kill -KILL "$tarvik_pid" 2>/dev/null
  wait "$tarvik_pid"
  status=$?
  [ "$status" -eq 0 ] || fail "tarvik did not quit cleanly on ${1:-q} (status $status):"$'\n'"$(tail -20 "$tarvik_log")"
  close_tarvik
}

# Ends the run at once, as a crash or the system killing the app would.
kill_tarvik() {
  kill -KILL "$tarvik_pid" 2>/dev/null
  wait "$tarvik_pid" 2>/dev/null
  close_tarvik
}

close_tarvik() {
  exec {keys_fd}>&-
  tarvik_pid=
}

stop_everything() {
  [ -n "${tarvik_pid:-}" ] && kill_tarvik
  stop_server
}

# The entries of the server manifest `manifest` that a device with `package` installed must
# download: those not shipped inside with the same digest. One name per line, sorted.
fetchable() {  # manifest package
  awk -F'|' 'FNR == 1 { next } NR == FNR { shipped[$1 "|" $2] = 1; next } !shipped[$1 "|" $2] { print $1 }' \
    "$2/StreamingAssets/Android/ABFiles.txt" "$1" | sort
}

# The size text of the update dialog for the bytes of `names` (one per line) in `manifest`.
size_text() {  # manifest names
  awk -F'|' 'NR == FNR { wanted[$1] = 1; next } FNR > 1 && wanted[$1] { total += $3 }
             END { if (total <= 1048576) printf "%.2fK", total / 1024; else printf "%.2fM", total / 1048576 }' \
    <(printf '%s\n' "$2") "$1"
}

# Checks persistent storage `data` after an update to the server manifest `manifest`: every
# fetchable entry is in data/Android with its MD5, nothing else is there but the local ABFiles.txt
# (no bundle shipped inside, no temporary file), and the local manifest lists every entry with the
# server's digest and size.
expect_bundles_match() {  # data manifest package
  local data=$1 manifest=$2 expected name md5 found
  expected=$(fetchable "$manifest" "$3")
  while IFS='|' read -r name md5 _; do
    grep -qxF -- "$name" <<<"$expected" || continue
    if [ ! -f "$data/Android/$name" ]; then
      fail "$name was not downloaded"
    elif [ "$(md5sum <"$data/Android/$name" | cut -d' ' -f1)" != "$md5" ]; then
      fail "$name in persistent storage does not match its MD5 $md5"
    fi
  done < <(tail -n +2 "$manifest")
  found=$(cd "$data/Android" && find . -type f ! -path ./ABFiles.txt | sed 's|^\./||' | sort)
  [ "$found" = "$expected" ] ||
    fail "persistent storage holds other files than the downloads:"$'\n'"$found"$'\n'"expected:"$'\n'"$expected"
  [ "$(tail -n +2 "$data/Android/ABFiles.txt" | cut -d'|' -f1-3 | sort)" = "$(tail -n +2 "$manifest" | cut -d'|' -f1-3 | sort)" ] ||
    fail "the local manifest does not list the server's entries:"$'\n'"$(cat "$data/Android/ABFiles.txt")"
}

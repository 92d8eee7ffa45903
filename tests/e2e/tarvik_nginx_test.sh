#!/usr/bin/env bash
# End-to-end: a first-start update served by Debian's nginx as a plain static server, to show that
# the client works against a server it did not write. The version answer is the static file
# Version.json (the request's query is ignored); nginx runs in the foreground as the current user
# with its configuration, pid, logs and temporary folders in a temp folder, on a free loopback port.
# Skipped (77) when nginx is not installed.
#
#   tarvik_nginx_test.sh <tarvik> <sample build dir>
set -uo pipefail
tarvik=$1 sample=$2
command -v nginx >/dev/null || { echo "nginx is not installed: skipped"; exit 77; }
work=$(mktemp -d)
trap 'stop_everything; stop_nginx; rm -rf "$work"' EXIT
source "$(dirname "$0")/e2e_support.sh"

write_nginx_config() {  # port root
  local dir=$work/nginx
  cat >"$dir/nginx.conf" <<CONFIG
daemon off;
master_process off;
pid $dir/nginx.pid;
error_log $dir/error.log;
events {}
http {
  access_log $dir/access.log;
  client_body_temp_path $dir/body;
  proxy_temp_path $dir/proxy;
  fastcgi_temp_path $dir/fastcgi;
  uwsgi_temp_path $dir/uwsgi;
  scgi_temp_path $dir/scgi;
  default_type application/octet-stream;
  server {
    listen 127.0.0.1:$1;
    root $2;
    location = /Version { default_type application/json; try_files /Version.json =404; }
  }
}
CONFIG
}

nginx_serving() { curl -fs -o /dev/null "${nginx_url}Version.txt"; }
nginx_running() { [ -n "${nginx_pid:-}" ] && kill -0 "$nginx_pid" 2>/dev/null; }
# Serving, or gone because the port was taken.
nginx_settled() { nginx_serving || ! nginx_running; }

# Starts nginx serving `root` on a free loopback port: a random one, another when it is taken.
# Sets nginx_pid and nginx_url.
start_nginx() {  # root
  mkdir -p "$work/nginx"
  for _ in 1 2 3 4 5; do
    local port=$((20000 + RANDOM % 40000))
    nginx_url=http://127.0.0.1:$port/
    write_nginx_config "$port" "$1"
    nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -e "$work/nginx/error.log" &
    nginx_pid=$!
    wait_until 10 nginx_settled && nginx_running && nginx_serving && return 0
    stop_nginx
  done
  give_up "nginx did not start:"$'\n'"$(cat "$work/nginx/error.log")"
}

stop_nginx() {
  [ -n "${nginx_pid:-}" ] || return 0
  kill "$nginx_pid" 2>/dev/null
  wait "$nginx_pid" 2>/dev/null
  nginx_pid=
}

copy_server "$work/server"
start_nginx "$work/server"
set_version_answer "$work/server" ResURL "\"${nginx_url}Android/\""
make_package "$work/package" "$nginx_url"
manifest=$work/server/Android/ABFiles.txt

start_tarvik "$work/run.log" "$work/package" "$work/data"
confirm_download
expect_started "$(sample_version)"
quit_tarvik
expect_no_problems "$work/run.log"
expect_bundles_match "$work/data" "$manifest" "$work/package"
expect_in "$work/nginx/access.log" '"GET /Version?v=1.0.0&pf=Android HTTP/1.1" 200'
fetched=$(sed -n 's|.*"GET /Android/\([^ ]*\) HTTP/1.1" 200 .*|\1|p' "$work/nginx/access.log" | grep -vxE 'ABFiles\.txt(\.sig)?' | sort -u)
[ "$fetched" = "$(fetchable "$manifest" "$work/package")" ] || fail "nginx served other bundles than those to fetch:"$'\n'"$fetched"

[ "$failures" -eq 0 ] && echo "tarvik nginx end-to-end: all checks passed"
exit "$failures"

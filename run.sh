#!/usr/bin/env bash
# Sets up, builds and runs the game. Extra arguments go to the game
# (for example: ./run.sh --headless --frames 300 --screenshot shot.png).
# The bundled dev server (tools/dev_server) answers for the maker's server
# on 127.0.0.1 while the game runs, so everything works without internet.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
JOBS=${JOBS:-$(nproc)}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS" --target nautilo nautilo_dev_server

# The server follows the same build settings as the game (its port, paths
# and version come from them).
config=build/assets/config/default.json
args=("$@")
for ((i = 0; i + 1 < ${#args[@]}; i++)); do
  if [ "${args[i]}" = --config ]; then config=${args[i + 1]}; fi
done

server_log=build/dev_server.log
server_pid=
stop_dev_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
trap stop_dev_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

./build/tools/dev_server/nautilo_dev_server --config "$config" >"$server_log" 2>&1 &
server_pid=$!
# Wait until it listens, or until it ends: exit code 3 means a dev server
# from an earlier run already holds the port, and that one is used.
ready=
for _ in $(seq 200); do
  if grep -q '^listening on' "$server_log"; then ready=1; break; fi
  if ! kill -0 "$server_pid" 2>/dev/null; then
    rc=0
    wait "$server_pid" || rc=$?
    server_pid=
    if [ "$rc" = 3 ]; then ready=1; break; fi
    echo "error: the dev server did not start:" >&2
    cat "$server_log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ -z "$ready" ]; then
  echo "error: the dev server did not start in time (see $server_log)" >&2
  exit 1
fi
echo "dev server: $(head -n 1 "$server_log") (requests logged to $server_log)"

status=0
./build/app/nautilo "$@" || status=$?
exit "$status"

#!/usr/bin/env bash
# Whole-process start-up time of the game, with and without the in-process
# dev server: each run starts build/app/nautilo headless for one frame and
# exits. Prints the median and the fastest of RUNS runs (default 15) each way.
# Usage: scripts/startup_time.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-15}
game=$build/app/nautilo
if [ ! -x "$game" ]; then
  echo "error: $game is missing; build first (cmake --build $build --target nautilo)" >&2
  exit 1
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

measure() {
  local label=$1
  shift
  local times=()
  for ((i = 0; i < runs; i++)); do
    local start end
    start=$(date +%s%N)
    "$game" --headless --frames 1 --data-dir "$data" "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  local sorted
  sorted=$(printf '%s\n' "${times[@]}" | sort -n)
  local median fastest
  median=$(sed -n "$(((runs + 1) / 2))p" <<<"$sorted")
  fastest=$(head -n 1 <<<"$sorted")
  awk -v l="$label" -v m="$median" -v f="$fastest" -v n="$runs" \
    'BEGIN { printf "%-28s median %6.1f ms   fastest %6.1f ms   (%d runs)\n", l, m / 1000, f / 1000, n }'
}

"$game" --headless --frames 1 --data-dir "$data" >/dev/null 2>&1  # warm the file cache
measure "with the embedded server"
measure "--no-embedded-server" --no-embedded-server

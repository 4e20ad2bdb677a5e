#!/usr/bin/env bash
# Sets up, builds and runs the game. Extra arguments go to the game
# (for example: ./run.sh --headless --frames 300 --screenshot shot.png).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
JOBS=${JOBS:-$(nproc)}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS" --target nautilo
exec ./build/app/nautilo "$@"

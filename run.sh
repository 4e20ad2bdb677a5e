#!/usr/bin/env bash
# Sets up, builds and runs the game. Extra arguments go to the game
# (for example: ./run.sh --headless --frames 300 --screenshot shot.png).
# The game runs the bundled dev server inside its own process on a free
# loopback port, so everything works without internet; see
# docs/content/dev-server.md for --no-embedded-server and the separate
# build/tools/dev_server/nautilo_dev_server.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
JOBS=${JOBS:-$(nproc)}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS" --target nautilo
exec ./build/app/nautilo "$@"

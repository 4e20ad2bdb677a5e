#!/usr/bin/env bash
# Sets up, builds and runs every test. Usage: ./test.sh [ctest args...]
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
JOBS=${JOBS:-$(nproc)}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNAUTILO_WERROR=ON >/dev/null
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS" --timeout 300 "$@"

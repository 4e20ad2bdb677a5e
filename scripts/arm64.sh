#!/usr/bin/env bash
# Cross-builds the engine, the game and the tests for 64-bit ARM (the
# phones' CPU) and runs the tests under user-mode qemu. Not part of CI: the
# emulated run is slow. Needs the x86 build's bake (./test.sh makes it):
# the arm64 tree bakes nothing and reads build/assets.
#
#   scripts/arm64.sh                 # install what is missing, configure, build, test
#   scripts/arm64.sh -R DevServer    # extra arguments go to ctest
#
# BUILD (default build) is the x86 tree whose bake is used, ARM64_BUILD
# (default build-arm64) the cross tree, JOBS the parallelism.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
ARM64_BUILD=${ARM64_BUILD:-build-arm64}
JOBS=${JOBS:-$(nproc)}

# What the engine, the game and the tests link, in their arm64 builds
# (nlohmann-json is header only and the same for every architecture).
PKGS=(
  crossbuild-essential-arm64 qemu-user pkg-config cmake
  libsdl2-dev:arm64 libsdl2-ttf-dev:arm64 libsdl2-image-dev:arm64
  libbox2d-dev:arm64 libpugixml-dev:arm64 nlohmann-json3-dev
  libcurl4-openssl-dev:arm64 libsqlite3-dev:arm64 libvorbis-dev:arm64 libogg-dev:arm64
  libspng-dev:arm64 libjpeg62-turbo-dev:arm64 libpng-dev:arm64
  libgtest-dev:arm64 libgmock-dev:arm64 libcpp-httplib-dev:arm64
)

scripts/deps.sh "${PKGS[@]}"

if [ ! -d "$BUILD/assets" ]; then
  echo "error: no bake in $BUILD/assets: run ./test.sh (or build $BUILD) first" >&2
  exit 1
fi

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# The optimization of the x86 tree without its debug info: half the disk
# and link time, and a failure under qemu names its test anyway.
cmake -S . -B "$ARM64_BUILD" --toolchain cmake/toolchain-arm64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
      -DNAUTILO_WERROR=ON -DNAUTILO_BENCH=OFF -DNAUTILO_ASSETS=OFF \
      -DNAUTILO_ASSET_DIR="$PWD/$BUILD/assets" "${launcher[@]}" >/dev/null
cmake --build "$ARM64_BUILD" -j "$JOBS"
start=$(date +%s)
status=0
# Left out: what the emulator cannot show. qemu-user runs posix_spawn's
# vfork-like clone as a plain fork, so a program that fails to start is
# reported as started (on the desktop the same test sees it fail).
ctest --test-dir "$ARM64_BUILD" --output-on-failure -j "$JOBS" --timeout 600 \
      -E '^LinkOpener\.TheSystemLauncherStartsProgramsDirectlyAndReportsOnesThatAreMissing$' "$@" || status=$?
echo "arm64: tests under qemu took $(( $(date +%s) - start )) s"
exit $status

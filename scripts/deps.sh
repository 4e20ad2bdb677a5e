#!/usr/bin/env bash
# Installs the Debian packages the build, the asset bake and the tests need.
# Safe to run again: only missing packages are installed.
# With arguments, installs those packages instead (scripts/arm64.sh passes
# its :arm64 list; a foreign architecture named there is added first).
set -euo pipefail

PKGS=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libbox2d-dev libpugixml-dev nlohmann-json3-dev
  libcurl4-openssl-dev libsqlite3-dev libvorbis-dev
  libspng-dev libjpeg62-turbo-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  librsvg2-bin espeak-ng sox vorbis-tools fonts-nanum
  ca-certificates
  clang libclang-rt-14-dev   # fuzz/run.sh: clang (14) and its libFuzzer runtime
  openjdk-17-jdk-headless
  libtweeny-dev libsdl2-mixer-dev   # peers, for bench/peers only
)
if [ "${NAUTILO_WITH_XVFB:-0}" = 1 ]; then PKGS+=(xvfb xauth); fi
if [ $# -gt 0 ]; then PKGS=("$@"); fi

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" != 0 ]; then
  if command -v sudo >/dev/null; then SUDO="sudo"; else
    echo "error: need root or sudo to install: ${missing[*]}" >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
for p in "${missing[@]}"; do
  case "$p" in
    *:*) arch=${p##*:}
         if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then $SUDO dpkg --add-architecture "$arch"; fi ;;
  esac
done
$SUDO apt-get update -qq
# A package of another architecture must have the same version as its host
# twin; apt then upgrades the host's copy, which is fine, or removes it,
# which is not: refuse rather than break the host's build.
removals=$($SUDO apt-get install -s --no-install-recommends "${missing[@]}" | grep '^Remv ' || true)
if [ -n "$removals" ]; then
  echo "error: installing ${missing[*]} would remove:" >&2
  echo "$removals" >&2
  exit 1
fi
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

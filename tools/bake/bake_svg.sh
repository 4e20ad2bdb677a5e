#!/usr/bin/env bash
# Bakes one SVG to PNG at its own size (1 SVG unit = 1 pixel).
#   bake_svg.sh RSVG_CONVERT IN.svg OUT.png
# Writes through a temporary file: a broken SVG fails the build naming its
# path and never leaves a half-written PNG that would look up to date.
set -u
rsvg=$1 in=$2 out=$3
mkdir -p "$(dirname "$out")" || exit 1
tmp="$out.tmp.$$"
if ! err=$("$rsvg" --format=png --output="$tmp" "$in" 2>&1); then
  rm -f "$tmp"
  echo "error: cannot bake $in: $err" >&2
  exit 1
fi
if [ ! -s "$tmp" ]; then
  rm -f "$tmp"
  echo "error: cannot bake $in: rsvg-convert wrote nothing" >&2
  exit 1
fi
mv -f "$tmp" "$out"

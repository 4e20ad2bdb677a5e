#!/usr/bin/env bash
# Bakes one SVG to PNG at its own size (1 SVG unit = 1 pixel), and
# optionally smaller density levels of the same picture:
#   bake_svg.sh RSVG_CONVERT IN.svg OUT.png [SCALE LEVEL.png]...
# A level is rendered from the vector art at round(width*SCALE) x
# round(height*SCALE), stretched to exactly that size (at most half a pixel
# per side), so texture coordinates of the full-size PNG address the same
# picture in every level.
# Writes through temporary files: a broken SVG fails the build naming its
# path and never leaves a half-written PNG that would look up to date.
set -u
rsvg=$1 in=$2 out=$3
shift 3

fail() {
  echo "error: cannot bake $in: $1" >&2
  exit 1
}

# bake OUT [WIDTH HEIGHT]
bake() {
  local dest=$1 tmp="$1.tmp.$$" err
  shift
  local size=()
  [ $# -eq 2 ] && size=(--width="$1" --height="$2")
  mkdir -p "$(dirname "$dest")" || exit 1
  if ! err=$("$rsvg" --format=png "${size[@]}" --output="$tmp" "$in" 2>&1); then
    rm -f "$tmp"
    fail "$err"
  fi
  if [ ! -s "$tmp" ]; then
    rm -f "$tmp"
    fail "rsvg-convert wrote nothing"
  fi
  mv -f "$tmp" "$dest"
}

bake "$out"
[ $# -eq 0 ] && exit 0

# The root element's pixel size (art is written with whole-pixel width and height).
head=$(tr '\n' ' ' <"$in" | grep -o '<svg[^>]*>' | head -n 1)
w=$(printf '%s' "$head" | grep -o ' width="[0-9.]*"' | grep -o '[0-9.]\+' | head -n 1)
h=$(printf '%s' "$head" | grep -o ' height="[0-9.]*"' | grep -o '[0-9.]\+' | head -n 1)
[ -n "$w" ] && [ -n "$h" ] || fail "no width and height on the <svg> element"

while [ $# -ge 2 ]; do
  scale=$1 level=$2
  shift 2
  lw=$(awk -v v="$w" -v s="$scale" 'BEGIN { r = int(v * s + 0.5); print (r < 1 ? 1 : r) }')
  lh=$(awk -v v="$h" -v s="$scale" 'BEGIN { r = int(v * s + 0.5); print (r < 1 ? 1 : r) }')
  bake "$level" "$lw" "$lh"
done

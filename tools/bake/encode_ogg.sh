#!/usr/bin/env bash
# Encodes one baked WAV to Ogg Vorbis, the format the game ships:
#   encode_ogg.sh OGGENC IN.wav OUT.ogg [COPY.ogg]...
# Quality 4 (about 80 kbit/s for our 44.1 kHz mono): music and narration
# sound the same as the WAV to the ear at about a ninth of the size. Vorbis
# keeps the exact sample count, so a loop rendered seamless stays seamless
# (the baked-sound test measures the jump at the seam).
# Writes through a temporary file, so a failed encode leaves nothing that
# would look up to date.
set -u
oggenc=$1 in=$2 out=$3
shift 3
mkdir -p "$(dirname "$out")" || exit 1
tmp="$out.tmp.$$"
if ! err=$("$oggenc" --quiet --quality=4 --output="$tmp" "$in" 2>&1) || [ ! -s "$tmp" ]; then
  rm -f "$tmp"
  echo "error: cannot encode $in: ${err:-oggenc wrote nothing}" >&2
  exit 1
fi
mv -f "$tmp" "$out"
for copy in "$@"; do
  mkdir -p "$(dirname "$copy")" && cp -f "$out" "$copy" || exit 1
done

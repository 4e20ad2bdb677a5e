#!/usr/bin/env bash
# Narration for the asset build.
#   speak.sh stamps LINES.tsv STAMP_DIR
#       Checks LINES.tsv (key TAB Korean TAB English; '#' lines and the
#       "key" header are skipped), writes STAMP_DIR/<key>.<lang>.txt for each
#       line, touching a stamp only when its text changed (so the build
#       re-speaks only changed lines), and prints the keys.
#   speak.sh speak ko|en STAMP OUT.wav
#       Speaks the stamp's text with espeak-ng, then slows it a little, lifts
#       the pitch, trims the silence and normalises it with sox: 44.1 kHz mono
#       16-bit, peak -1 dBFS.
# Text is passed to espeak-ng as a file, never through a shell, so any line
# is safe to speak.
set -euo pipefail
raw="" tmp=""

die() { echo "error: $*" >&2; exit 1; }

stamps() {
  local tsv=$1 dir=$2 n=0 key ko en extra
  [ -f "$tsv" ] || die "$tsv: no such file"
  mkdir -p "$dir"
  declare -A seen=()
  while IFS=$'\t' read -r key ko en extra || [ -n "$key" ]; do
    n=$((n + 1))
    key=${key%$'\r'}; ko=${ko%$'\r'}; en=${en%$'\r'}
    [ -z "$key$ko$en" ] && continue
    [[ $key == \#* ]] && continue
    [ "$n" = 1 ] && [ "$key" = key ] && continue
    [ -n "${extra:-}" ] && die "$tsv:$n: more than three tab-separated fields"
    [[ $key =~ ^[a-z0-9_]+$ ]] || die "$tsv:$n: key '$key' must be lower-case letters, digits and '_'"
    [ -n "$ko" ] && [ -n "$en" ] || die "$tsv:$n: '$key' needs a Korean and an English text"
    [ -z "${seen[$key]:-}" ] || die "$tsv:$n: key '$key' appears twice (first on line ${seen[$key]})"
    seen[$key]=$n
    write_stamp "$dir/$key.ko.txt" "$ko"
    write_stamp "$dir/$key.en.txt" "$en"
    echo "$key"
  done < "$tsv"
}

write_stamp() {
  local file=$1 text=$2
  if [ -f "$file" ] && [ "$(cat "$file")" = "$text" ]; then return; fi
  printf '%s' "$text" > "$file.tmp"
  mv -f "$file.tmp" "$file"
}

speak() {
  local lang=$1 stamp=$2 out=$3 voice rate pitch
  case "$lang" in
    ko) voice=ko+f3; rate=150; pitch=62 ;;
    en) voice=en-us+f3; rate=150; pitch=66 ;;
    *) die "language must be ko or en, got '$lang'" ;;
  esac
  [ -s "$stamp" ] || die "$stamp: no text to speak"
  mkdir -p "$(dirname "$out")"
  raw="$out.raw.$$.wav" tmp="$out.tmp.$$.wav"
  trap 'rm -f "$raw" "$tmp"' EXIT
  espeak-ng -v "$voice" -s "$rate" -p "$pitch" -f "$stamp" -w "$raw" || die "espeak-ng failed for $stamp"
  # Trim the silence at both ends, slow down, lift the pitch, a breath of
  # padding and a short fade so the clip starts and ends clean.
  sox "$raw" -r 44100 -b 16 -c 1 "$tmp" \
      silence 1 0.02 0.3% reverse silence 1 0.02 0.3% reverse \
      tempo -s 0.9 pitch 120 rate 44100 \
      fade t 0.01 reverse fade t 0.03 reverse pad 0.05 0.08 gain -n -1 \
      || die "sox failed for $stamp"
  mv -f "$tmp" "$out"
}

case "${1:-}" in
  stamps) [ $# = 3 ] || die "usage: speak.sh stamps LINES.tsv STAMP_DIR"; stamps "$2" "$3" ;;
  speak) [ $# = 4 ] || die "usage: speak.sh speak ko|en STAMP OUT.wav"; speak "$2" "$3" "$4" ;;
  *) die "usage: speak.sh stamps LINES.tsv STAMP_DIR | speak ko|en STAMP OUT.wav" ;;
esac

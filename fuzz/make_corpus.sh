#!/usr/bin/env bash
# Rebuilds the seed corpora in fuzz/corpus/<harness>/ from the real assets:
# a few small files each, committed. The sounds and images come from a bake
# (default build/assets; run ./test.sh or a build first). Needs sox and
# oggenc (scripts/deps.sh installs both).
#   fuzz/make_corpus.sh [baked-assets-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
BAKED=${1:-build/assets}
[ -d "$BAKED" ] || { echo "error: no baked assets in $BAKED (build first, or pass the folder)" >&2; exit 1; }
OUT=fuzz/corpus
rm -rf "$OUT"
seed() {  # seed <harness> <file>...: copies under the files' own names
  local h=$1; shift
  mkdir -p "$OUT/$h"
  for f in "$@"; do cp "$f" "$OUT/$h/$(basename "$f")"; done
}
smallest() {  # smallest <count> <folder> <pattern>: the smallest matching files
  find "$2" -name "$3" -type f -printf '%s %p\n' | sort -n | head -n "$1" | cut -d' ' -f2-
}
write() {  # write <harness> <name>: the seed's text from stdin
  mkdir -p "$OUT/$1"
  cat > "$OUT/$1/$2"
}

seed xml assets/xml/*.xml
seed rhythm_chart assets/xml/seal_rhythm_chart.xml
seed json assets/config/default.json assets/server/records.json $(smallest 2 assets/clips '*.clip.json')
seed build_settings assets/config/default.json
seed clip $(smallest 3 assets/clips '*.clip.json') $(find assets/clips -name '*.clip.json' -size +2k | sort | head -n 1)
seed skeleton $(smallest 2 assets/clips '*.skel.json')
seed sprite_sidecar $(find assets/art -name '*.sprite.json' | sort | head -n 3)
seed dev_records assets/server/records.json
seed input_script app/game_tour.script app/sandbox/interact.script
seed image $(smallest 3 "$BAKED" '*.png')
seed ogg $(smallest 2 "$BAKED" '*.ogg') tests/engine/audio/fixtures/tone_mono_44k.ogg

# The keyframe format has no asset in the game yet: one written in it.
write keyframe pop.anim.json <<'JSON'
{ "duration": 1.0, "loop": false,
  "curves": [ { "path": "", "property": "x", "keys": [ [0, 0], [1, 2] ] },
              { "path": "Star", "property": "alpha", "keys": [ [0, 0], [0.5, 1] ] },
              { "path": "Star/Glow", "property": "rot", "keys": [ [0, 0], [1, 90] ] } ],
  "events": [ { "t": 1.0, "name": "OnEnd" }, { "t": 0.5, "name": "Half" } ] }
JSON

# WAV: the start of a baked narration in each sample format the decoder reads.
narration=$(smallest 1 "$BAKED" '*.wav')
mkdir -p "$OUT/wav"
sox "$narration" -b 16 "$OUT/wav/pcm16.wav" trim 0 0.02
sox "$narration" -b 8 -e unsigned "$OUT/wav/pcm8.wav" trim 0 0.02
sox "$narration" -b 24 "$OUT/wav/pcm24.wav" channels 2 trim 0 0.01
sox "$narration" -b 32 -e floating-point "$OUT/wav/float32.wav" trim 0 0.01

# Label text: the game's words (Korean and English) and rich-text markup.
mkdir -p "$OUT/utf8" "$OUT/rich_text"
grep -o 'korWord="[^"]*"' assets/xml/words.xml | head -n 3 | cut -d'"' -f2 > "$OUT/utf8/words_ko.txt"
grep -o 'engWord="[^"]*"' assets/xml/words.xml | head -n 3 | cut -d'"' -f2 > "$OUT/utf8/words_en.txt"
write rich_text colour.txt <<'TXT'
<color=blue>Request :</color> <b>고래</b> <i>whale</i> <size=40>big</size> <color=#ff8800cc>orange</color>
TXT
cp "$OUT/utf8/words_ko.txt" "$OUT/rich_text/"

# What the game and the dev server say to each other (see the server docs).
write server_records init.json <<'JSON'
{"os": "android", "popup_period": 3, "time": 1795996800000,
 "status_info": {"version": "1.2.0", "version_code": 12, "update_type": "normal"},
 "youtube_info": {"url": "https://example.com/channel"},
 "more_info": {"package": "com.example.octopuspaint", "icon": "more.png"},
 "event_info": {"tbl_key": 3, "package": "com.example.a", "img": "event.png"},
 "popup_list": [{"view_order": 2, "package": "com.example.a", "fix_date": 0, "img": "a.png"}]}
JSON
write server_records log.json <<'JSON'
{"success": "true", "data": ""}
JSON
write dev_form init.txt <<<'package_name=com.example.nautilo&os=android&language=ko&version=1.2.0&version_code=12'
write dev_form event.txt <<<'package=com.example.nautilo&os=android&country=KR&type=click&event_name=%EA%B3%A0%EB%9E%98+tap&click_package=com.example.a&main=1'
echo "seeds in $OUT:"; for d in "$OUT"/*/; do echo "  $(basename "$d"): $(ls "$d" | wc -l)"; done

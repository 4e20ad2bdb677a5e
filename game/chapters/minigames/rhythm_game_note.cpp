#include "game/chapters/minigames/rhythm_game_note.h"

#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>

namespace nautilo {

namespace {

// The whole text must be the number; anything else keeps `fallback`. So do
// "nan" and "inf", which from_chars reads: a note at no finite beat is never
// missed, and the song would wait for it forever.
template <class T> T ParseOr(const std::string* text, T fallback) {
  if (!text || text->empty()) return fallback;
  T value{};
  const char* end = text->data() + text->size();
  auto [ptr, ec] = std::from_chars(text->data(), end, value);
  if (ec != std::errc() || ptr != end) return fallback;
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) return fallback;
  }
  return value;
}

}  // namespace

void RhythmGame_Note::Initialize(const eng::XmlRecord& attributes) {
  bit_ = ParseOr<float>(attributes.Find("bit"), 0.0f);
  lineIndex = ParseOr<int>(attributes.Find("lineIndex"), 0);
  // SingleNote is the only kind: any other name reads as it too.
  type = ENoteType::SingleNote;
}

}  // namespace nautilo

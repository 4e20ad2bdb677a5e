#include "game/chapters/minigames/rhythm_game_note.h"

#include <charconv>
#include <string>

namespace nautilo {

namespace {

// The whole text must be the number; anything else keeps `fallback`.
template <class T> T ParseOr(const std::string* text, T fallback) {
  if (!text || text->empty()) return fallback;
  T value{};
  const char* end = text->data() + text->size();
  auto [ptr, ec] = std::from_chars(text->data(), end, value);
  return (ec == std::errc() && ptr == end) ? value : fallback;
}

}  // namespace

void RhythmGame_Note::Initialize(const eng::XmlRecord& attributes) {
  bit_ = ParseOr<float>(attributes.Find("bit"), 0.0f);
  lineIndex = ParseOr<int>(attributes.Find("lineIndex"), 0);
  // SingleNote is the only kind: any other name reads as it too.
  type = ENoteType::SingleNote;
}

}  // namespace nautilo

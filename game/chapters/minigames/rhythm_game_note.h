#pragma once
// RhythmGame_Note: one note of a rhythm chart, read from one element of the
// chart's XML list ("bit", "type", "lineIndex"). An attribute that is absent
// or does not parse leaves its field at 0 (or SingleNote): a chart typo moves
// a note, it never stops the game. Notes order by beat.
//
// `sync` is one beat offset shared by every note (CurBit = bit + sync), so a
// chart can be moved against its song without rewriting it. Run-long.
// A plain value; main thread only (sync).
#include "game/core/ixml_readable_data.h"
#include "game/core/run_long.h"

namespace nautilo {

enum class ENoteType : int { SingleNote = 0 };

class RhythmGame_Note : public IXmlReadableData {
public:
  static inline RunLong<float> sync{0.0f};

  ENoteType type = ENoteType::SingleNote;
  int lineIndex = 0;
  // Judged (perfect, good) or missed: a note is judged exactly once.
  bool isDone = false;

  RhythmGame_Note() = default;
  RhythmGame_Note(float bit, int line) : lineIndex(line), bit_(bit) {}

  float CurBit() const { return bit_ + *sync; }
  float bit() const { return bit_; }

  void Initialize(const eng::XmlRecord& attributes) override;

  friend bool operator<(const RhythmGame_Note& a, const RhythmGame_Note& b) { return a.bit_ < b.bit_; }

private:
  float bit_ = 0.0f;
};

}  // namespace nautilo

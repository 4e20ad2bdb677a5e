#pragma once
// RhythmGameBase: the judging core of the rhythm game. A plain object that
// counts time in beats and knows nothing of the screen: Tick moves the beat
// clock, TryClickNote judges a tap on a line against the next note of that
// line, and notes that pass unplayed are reported missed.
//
// Windows, in beats either side of a note: under 0.2 perfect, under 0.4
// good; more than 0.5 late is a miss. Each note is judged exactly once: its
// first judgement (perfect, good) or its miss marks it done, and a done note
// is never judged, missed or found again. An empty chart counts as complete.
//
// Not a component: RhythmGame drives it from the frame clock.
// Main thread only (the notes' shared sync offset is run-long).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/chapters/minigames/rhythm_game_note.h"

namespace nautilo {

class RhythmGameBase {
public:
  enum class ESuccessType : int { None = 0, Perfect = 1, Good = 2, Miss = 3 };

  static constexpr float perfectThresholdTime = 0.2f;
  static constexpr float goodThresholdTime = 0.4f;
  static constexpr float missThresholdTime = 0.5f;
  static constexpr float ClickNoteThresholdTime() { return goodThresholdTime; }

  // The chart, sorted by beat. Keep it unchanged while playing: the note
  // objects of RhythmGame are keyed by the notes' addresses.
  std::vector<RhythmGame_Note> notes;

  std::function<void(RhythmGame_Note&, ESuccessType)> noteStateChanged;
  std::function<void()> complete;

  float CurBit() const { return _curBit; }

  // Reads "Xml/<xmlFileName>" into a new chart, sorted by beat, and puts the
  // clock back to 0. A missing or malformed chart throws eng::ResourceError
  // naming it (and leaves the old chart in place).
  void Load_Chaebo(const std::string& xmlFileName);
  // As Load_Chaebo, on chart text; `source` names it in errors.
  void LoadChaeboText(std::string_view text, std::string_view source);
  // A chart built in code (tests, generated charts); sorted, clock at 0.
  void SetNotes(std::vector<RhythmGame_Note> chart);
  void SetSync(float sync);

  // Advances the clock by `tickTime` beats, reports newly missed notes (last
  // first), then raises `complete` if every note is complete.
  void Tick(float tickTime);
  // Judges a tap on `lineIndex`; false when that line has no note in reach.
  bool TryClickNote(int lineIndex);
  // Past the last note by more than the miss window; true for no notes.
  bool IsAllNoteComplete() const;

  // The next undone note of the line inside the good window, or nullptr.
  RhythmGame_Note* GetLineNoteOrNull(int lineIndex);
  // The note's window at the current beat (whether it is done or not).
  ESuccessType GetNoteState(const RhythmGame_Note& note) const;
  // Marks every undone note past the miss window done, raising Miss for each.
  void RemoveOverTimeNotes();

private:
  void Raise(RhythmGame_Note& note, ESuccessType type);
  float _curBit = 0.0f;
};

}  // namespace nautilo

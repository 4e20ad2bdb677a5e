/*
 * Keeps the beat clock and judges notes against it. Every chart comes in through SetNotes, whose
 * sorting the line search and the end test rely on. Judgements leave through Raise, either from a
 * tap or from the sweep for late notes that each Tick makes.
 */
#include "game/chapters/minigames/rhythm_game_base.h"

#include <algorithm>
#include <cmath>

#include "game/core/xml_manager.h"

namespace nautilo {

void RhythmGameBase::Load_Chaebo(const std::string& xmlFileName) {
  // Read into a local list, so a read that throws leaves the current chart untouched.
  std::vector<RhythmGame_Note> chart;
  XmlManager::ReadXmlToList(xmlFileName, chart);
  SetNotes(std::move(chart));
}

void RhythmGameBase::LoadChaeboText(std::string_view text, std::string_view source) {
  std::vector<RhythmGame_Note> chart;
  XmlManager::ReadTableToList(eng::XmlTable::Parse(text, source), chart);
  SetNotes(std::move(chart));
}

void RhythmGameBase::SetNotes(std::vector<RhythmGame_Note> chart) {
  // Stable, so notes that compare equal keep their chart order.
  std::stable_sort(chart.begin(), chart.end());
  notes = std::move(chart);
  _curBit = 0.0f;
}

void RhythmGameBase::SetSync(float sync) { RhythmGame_Note::sync = sync; }

void RhythmGameBase::Tick(float tickTime) {
  _curBit += tickTime;
  // Misses go out before `complete`: with the last note at beat 10, both fall due in the first
  // tick past 10.5.
  RemoveOverTimeNotes();
  if (IsAllNoteComplete() && complete) complete();
}

bool RhythmGameBase::TryClickNote(int lineIndex) {
  RhythmGame_Note* note = GetLineNoteOrNull(lineIndex);
  if (!note) return false;
  // The search used the good window at this same beat, so the judgement is Perfect or Good.
  Raise(*note, GetNoteState(*note));
  return true;
}

bool RhythmGameBase::IsAllNoteComplete() const {
  // Without notes there is nothing to wait for: an empty chart must end the
  // game, not hold it forever.
  if (notes.empty()) return true;
  return notes.back().CurBit() + missThresholdTime < _curBit;
}

// Takes the earliest note in reach, not the nearest: at beat 4.2, notes at 4 and 4.3 give the one
// at 4. A note 0.4 to 0.5 late is passed over for the next.
RhythmGame_Note* RhythmGameBase::GetLineNoteOrNull(int lineIndex) {
  for (RhythmGame_Note& note : notes) {
    if (note.lineIndex != lineIndex || note.isDone) continue;
    const float d = note.CurBit() - _curBit;
    if (std::fabs(d) < goodThresholdTime) return &note;
    if (d > goodThresholdTime) return nullptr;  // still ahead: nothing in reach yet
  }
  return nullptr;
}

RhythmGameBase::ESuccessType RhythmGameBase::GetNoteState(const RhythmGame_Note& note) const {
  const float d = note.CurBit() - _curBit;
  if (std::fabs(d) < perfectThresholdTime) return ESuccessType::Perfect;
  if (std::fabs(d) < goodThresholdTime) return ESuccessType::Good;
  if (d < -missThresholdTime) return ESuccessType::Miss;
  // Still too far ahead, or late by 0.4 to 0.5: out of reach but not yet missed.
  return ESuccessType::None;
}

// Nothing is erased, only marked done, so the note addresses used as keys elsewhere stay valid.
void RhythmGameBase::RemoveOverTimeNotes() {
  for (auto it = notes.rbegin(); it != notes.rend(); ++it)
    if (!it->isDone && GetNoteState(*it) == ESuccessType::Miss) Raise(*it, ESuccessType::Miss);
}

void RhythmGameBase::Raise(RhythmGame_Note& note, ESuccessType type) {
  // Done before the handler runs: a handler that taps again finds the next note.
  note.isDone = true;
  if (noteStateChanged) noteStateChanged(note, type);
}

}  // namespace nautilo

/*
 * Puts the judging core on screen: each frame turns elapsed game time into beats, ticks the core
 * and moves the note objects to match. The core reports back through two callbacks set in Awake,
 * which hide objects and raise the component's events. noteObjDic ties the two sides together by
 * note address, so it must be rebuilt whenever the chart is replaced; both load methods end with
 * MakeNoteObjects for that reason.
 */
#include "game/chapters/minigames/rhythm_game.h"

#include <string>

#include "eng/core/log.h"
#include "eng/core/time.h"
#include "game/core/game_manager.h"

namespace nautilo {

void RhythmGame::Awake() {
  rhythmGameBase.noteStateChanged = [this](RhythmGame_Note& note, ESuccessType type) {
    eng::GameObject* obj = nullptr;
    if (auto it = noteObjDic.find(&note); it != noteObjDic.end()) obj = it->second.get();
    // A missed note keeps its object active, so it travels on past the zero point. Listeners get a
    // null object when the note has none.
    if (obj && (type == ESuccessType::Perfect || type == ESuccessType::Good)) obj->SetActive(false);
    noteStateChanged.Invoke(obj, type);
  };
  rhythmGameBase.complete = [this] {
    // The core raises `complete` on every tick past the end; this flag lets one through per chart.
    // It is set before the event, so a handler that loads a new chart can clear it again.
    if (_isGameCompleted) return;
    _isGameCompleted = true;
    gameComplete.Invoke();
  };
  eng::Log::Info("Awake : " + std::to_string(eng::Time::realtimeSinceStartup()));
}

void RhythmGame::OnEnable() {
  GameManager::onPaused->Add(this, &RhythmGame::OnPaused);
  GameManager::onResumed->Add(this, &RhythmGame::OnResumed);
}

void RhythmGame::OnDisable() {
  GameManager::onPaused->Remove(this, &RhythmGame::OnPaused);
  GameManager::onResumed->Remove(this, &RhythmGame::OnResumed);
}

void RhythmGame::LoadChaebo(const std::string& xmlFileName, int bitPerMinute, float sync) {
  // Loading comes first: if it throws, sync, tempo and note objects are still those of the old
  // chart.
  rhythmGameBase.Load_Chaebo(xmlFileName);
  rhythmGameBase.SetSync(sync);
  bpm = bitPerMinute;
  MakeNoteObjects();
}

void RhythmGame::LoadNotes(std::vector<RhythmGame_Note> chart, int bitPerMinute, float sync) {
  rhythmGameBase.SetNotes(std::move(chart));
  rhythmGameBase.SetSync(sync);
  bpm = bitPerMinute;
  MakeNoteObjects();
}

void RhythmGame::MakeNoteObjects() {
  // The old keys may point at notes that are gone, so only the handles are used here.
  for (auto& [note, handle] : noteObjDic)
    if (eng::GameObject* obj = handle.get()) eng::Destroy(obj);
  noteObjDic.clear();
  _isGameCompleted = false;
  for (const RhythmGame_Note& note : rhythmGameBase.notes) {
    // Without a template the notes have no objects but are still judged.
    eng::GameObject* obj = notePrefab ? eng::Instantiate(*notePrefab, &transform()) : nullptr;
    noteObjDic[&note] = obj;
  }
  PlaceNotes();
}

// Play and Stop leave the beat clock where it is; loading a chart is what sets it to 0.
void RhythmGame::Play() {
  _isPlaying = true;
  if (eng::AudioSource* song = music.get()) song->Play();
}

void RhythmGame::Stop() {
  _isPlaying = false;
  // Nothing in a chapter plays on over the song's end: it stops with the game.
  if (eng::AudioSource* song = music.get()) song->Stop();
}

bool RhythmGame::ClickLine(int lineIndex) { return rhythmGameBase.TryClickNote(lineIndex); }

void RhythmGame::Update() {
  // The tick that passes the end raises gameComplete; no tick after it. An
  // empty chart completes on its first tick.
  if (!_isPlaying || _isGameCompleted) return;
  // At 140 bpm a frame of 0.03 seconds is 0.03 * 140 / 60 = 0.07 beats.
  rhythmGameBase.Tick(eng::Time::deltaTime() * static_cast<float>(bpm) / 60.0f);
  PlaceNotes();
}

void RhythmGame::PlaceNotes() {
  const float now = rhythmGameBase.CurBit();
  for (const RhythmGame_Note& note : rhythmGameBase.notes) {
    auto it = noteObjDic.find(&note);
    eng::GameObject* obj = it == noteObjDic.end() ? nullptr : it->second.get();
    const size_t line = static_cast<size_t>(note.lineIndex);
    if (!obj || note.lineIndex < 0 || line >= lineZeroTimePositions.size()) continue;
    const eng::Transform* zero = lineZeroTimePositions[line].get();
    if (!zero) continue;
    // With distancePerBit 5, a note at beat 8 is 10 units above the zero point at beat 6 and 2
    // below it at beat 8.4.
    obj->transform().set_position(zero->position() + eng::Vec3(0, (note.CurBit() - now) * distancePerBit, 0));
  }
}

// _isPlaying stays set, so the notes move on as soon as frame deltas are above 0 again.
void RhythmGame::OnPaused() {
  if (eng::AudioSource* song = music.get()) song->Pause();
}

void RhythmGame::OnResumed() {
  if (eng::AudioSource* song = music.get()) song->UnPause();
}

}  // namespace nautilo

/*
 * Runs one song step around a hosted RhythmGame. Start loads the chart and shows the tutorial;
 * READY_TIME seconds later StartSong hides it and plays. Presses arrive in OnSealPressed, which
 * turns the pressed input into a line index for ClickSeal; judgements come back separately through
 * noteStateChanged, and that handler keeps the counts and shows the marks. gameComplete leads to
 * the closing cheer and, END_DELAY seconds later, to Complete. Taps are passed on for judging
 * between _isSongStarted and _isSongComplete.
 */
#include "game/chapters/seal/seal_rhythm_game.h"

#include "eng/core/error.h"
#include "eng/tween/tween.h"
#include "eng/tween/tweens.h"
#include "game/audio/audio_controller.h"
#include "game/audio/sound_manager.h"
#include "game/core/xml_manager.h"
#include "game/presentation/velmo_effect.h"

namespace nautilo {

void SealRhythmGame::Start() {
  if (RhythmGame* game = rhythmGame.get()) game->LoadChaebo(chartName, bitPerMinute, sync);
  if (eng::GameObject* t = tutorial.get()) t->SetActive(true);
  for (const LineMarks& m : marks)
    for (const eng::Handle<eng::GameObject>& h : {m.perfect, m.good, m.miss})
      if (eng::GameObject* go = h.get()) go->SetActive(false);
  // The beach tune makes way for the family's song.
  if (AudioController* audio = AudioController::Instance()) audio->StopBGM();
  PlayKey("seal_zuri_rhythm");
  // The callback holds a handle, not a bare `this`, so a step destroyed during the wait is
  // detected and no song starts.
  eng::Tween::DelayedCall(
      READY_TIME,
      [self = eng::Handle<SealRhythmGame>(this)] {
    if (SealRhythmGame* step = self.get()) step->StartSong();
      },
      this);
}

// Each Add here has its Remove in OnDisable; keep the two lists matched, or a step switched off
// and on again would handle events twice.
void SealRhythmGame::OnEnable() {
  for (const eng::Handle<FlashObject>& h : seals)
    if (FlashObject* seal = h.get())
      if (UserInput* in = seal->input.get()) in->onPressed.Add(this, &SealRhythmGame::OnSealPressed);
  if (RhythmGame* game = rhythmGame.get()) {
    game->noteStateChanged.Add(this, &SealRhythmGame::OnNoteStateChanged);
    game->gameComplete.Add(this, &SealRhythmGame::OnGameComplete);
  }
}

void SealRhythmGame::OnDisable() {
  for (const eng::Handle<FlashObject>& h : seals)
    if (FlashObject* seal = h.get())
      if (UserInput* in = seal->input.get()) in->onPressed.Remove(this, &SealRhythmGame::OnSealPressed);
  // The handlers come off before Stop, so nothing raised while stopping can count a note or
  // complete the step.
  if (RhythmGame* game = rhythmGame.get()) {
    game->noteStateChanged.Remove(this, &SealRhythmGame::OnNoteStateChanged);
    game->gameComplete.Remove(this, &SealRhythmGame::OnGameComplete);
    // The song ends with the step, even one left before the chart's end.
    game->Stop();
  }
}

void SealRhythmGame::CollectMissingBindings(std::vector<std::string>& missing) const {
  const RhythmGame* game = rhythmGame.get();
  Require(missing, game && game->music && game->notePrefab, "rhythmGame");
  // The count is compared only when there is a game, so a missing rhythmGame is not reported a
  // second time as faulty seals. With three line positions, two or four seals fail, and so does an
  // empty list.
  bool sealsBound = !seals.empty() && (!game || game->lineZeroTimePositions.size() == seals.size());
  for (const eng::Handle<FlashObject>& h : seals) sealsBound = sealsBound && h && h->input;
  Require(missing, sealsBound, "seals");
  // A chart that cannot be read would leave the step waiting for a song
  // that never starts: the scene does not start without it.
  try {
    // The table itself is dropped: the call is made for the eng::Error it throws when the chart
    // cannot be loaded.
    XmlManager::LoadTable(chartName);
  } catch (const eng::Error&) {
    missing.push_back("chart \"Xml/" + chartName + "\"");
  }
}

void SealRhythmGame::StartSong() {
  if (eng::GameObject* t = tutorial.get()) t->SetActive(false);
  _isSongStarted = true;
  RhythmGame* game = rhythmGame.get();
  if (!game) return;
  // The song is the step's own source: it follows the music switch by hand.
  if (eng::AudioSource* song = game->music.get()) {
    const SoundManager* sound = SoundManager::Instance();
    // Muted music gives 0, an unmuted manager gives its BgmVolume, and with no SoundManager the
    // song plays at 1.
    song->set_volume(sound && sound->IsMuteBgm() ? 0.0f : (sound ? sound->BgmVolume() : 1.0f));
  }
  game->Play();
}

// All seals share this handler, so the pressed one is found by comparing inputs. An event without
// a source, or from an input no seal owns, does nothing.
void SealRhythmGame::OnSealPressed(const UserInputEventData& data) {
  const UserInput* source = data.userInput.get();
  for (size_t i = 0; i < seals.size(); ++i) {
    const FlashObject* seal = seals[i].get();
    if (seal && source && seal->input.get() == source) return ClickSeal(static_cast<int>(i));
  }
}

void SealRhythmGame::ClickSeal(int lineIndex) {
  if (lineIndex < 0 || static_cast<size_t>(lineIndex) >= seals.size()) return;
  // Every tap answers: the seal hops and bounces its ball.
  if (FlashObject* seal = seals[static_cast<size_t>(lineIndex)].get()) {
    eng::Transform& t = seal->transform();
    // A seal already in the air does not hop again: a second jump would take its mid-air position
    // as the landing place and leave it off its spot. SetTarget below is what ties the hop to this
    // transform for the check. The sound and the judging still follow.
    if (!eng::Tweens::IsTweening(&t)) {
      eng::Tween::LocalJump(t, t.localPosition(), HOP_POWER, 1, HOP_TIME).SetTarget(&t);
      if (SwfSimpleAnimator* a = seal->animator.get()) a->Play("jump");
      const eng::Handle<FlashObject> back(seal);
      eng::Tween::DelayedCall(
          HOP_TIME,
          [back] {
        if (FlashObject* s = back.get())
          if (SwfSimpleAnimator* a = s->animator.get()) a->Play("idle");
          },
          seal);
    }
  }
  PlayKey("bounce");
  // Before the song and after its end a tap gets the hop and the sound but is not judged.
  if (!_isSongStarted || _isSongComplete) return;
  if (RhythmGame* game = rhythmGame.get()) game->ClickLine(lineIndex);
}

// Searches the game's note table for the entry holding this object. A null object or one not in
// the table gives -1, which ShowMark ignores.
int SealRhythmGame::LineOf(const eng::GameObject* noteObj) const {
  const RhythmGame* game = rhythmGame.get();
  if (!game || !noteObj) return -1;
  for (const auto& [note, handle] : game->noteObjDic)
    if (handle.get() == noteObj) return note->lineIndex;
  return -1;
}

void SealRhythmGame::OnNoteStateChanged(eng::GameObject* noteObj, RhythmGameBase::ESuccessType type) {
  using T = RhythmGameBase::ESuccessType;
  const int line = LineOf(noteObj);
  if (type == T::Perfect || type == T::Good) {
    ++(type == T::Perfect ? perfectCount : goodCount);
    PlayKey("clap");
    if (noteObj) VelmoEffect::Instance()->ShowBling(noteObj->transform().position().xy(), 1.2f, 1.7f, 0, 1, false);
  } else if (type == T::Miss) {
    ++missCount;
    PlayKey("miss");
  }
  ShowMark(line, type);
}

void SealRhythmGame::ShowMark(int line, RhythmGameBase::ESuccessType type) {
  using T = RhythmGameBase::ESuccessType;
  if (line < 0 || static_cast<size_t>(line) >= marks.size()) return;
  const LineMarks& m = marks[static_cast<size_t>(line)];
  // A reference into `marks`; the delayed call below captures its own copy of the handle.
  const eng::Handle<eng::GameObject>& chosen = type == T::Perfect ? m.perfect : type == T::Good ? m.good : m.miss;
  if (type == T::None) return;
  // All three go dark first, so a line shows one judgement at a time even when notes follow
  // closely.
  for (const eng::Handle<eng::GameObject>& h : {m.perfect, m.good, m.miss})
    if (eng::GameObject* go = h.get()) go->SetActive(false);
  eng::GameObject* mark = chosen.get();
  if (!mark) return;
  mark->SetActive(true);
  // The delayed hide below is tied to this same transform, so it goes too. Otherwise a mark shown
  // again after 0.4 s would be hidden by the first call at 0.6 s, 0.2 s into its second showing.
  eng::Tweens::Kill(&mark->transform());
  eng::Tween::Scale(mark->transform(), 1.0f, 0.2f).From(0.4f).SetEase(eng::Ease::OutBack);
  eng::Tween::DelayedCall(
      MARK_TIME,
      [chosen] {
    if (eng::GameObject* go = chosen.get()) go->SetActive(false);
      },
      &mark->transform());
}

void SealRhythmGame::OnGameComplete() {
  // A repeated event would otherwise play the cheer twice and schedule a second Complete.
  if (_isSongComplete) return;
  _isSongComplete = true;
  VelmoEffect::Instance()->ShowTwinkleOnScreen();
  PlayKey("seal_zuri_clap");
  for (const eng::Handle<FlashObject>& h : seals)
    if (FlashObject* seal = h.get())
      if (SwfSimpleAnimator* a = seal->animator.get()) a->Play("jump");
  eng::Tween::DelayedCall(
      END_DELAY,
      [self = eng::Handle<SealRhythmGame>(this)] {
    SealRhythmGame* step = self.get();
    if (!step) return;
    if (RhythmGame* game = step->rhythmGame.get()) game->Stop();
    step->Complete();
      },
      this);
}

void SealRhythmGame::PlayKey(const char* key) const { AudioController::PlayClipByKeyFor(*this, "SealRhythmGame", key); }

}  // namespace nautilo

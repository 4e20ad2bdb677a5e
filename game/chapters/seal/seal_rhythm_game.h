#pragma once
// SealRhythmGame: the seal chapter's song step, hosting a RhythmGame. Balls
// come down three lines, one above each seal (dad, baby, mom), in time with
// the family's song; a tap on a seal bounces it and judges the ball of its
// line. A perfect or good ball rings ("clap") and shows its mark with a
// sparkle; a ball that gets away shows the soft miss mark ("miss"). When the
// song's chart is over the family claps ("seal_zuri_clap", a twinkle) and
// the step completes END_DELAY seconds later.
//
// The narration plays first; the song starts READY_TIME seconds after the
// step. The song stops with the step (RhythmGame::Stop). Main thread only.
#include <string>
#include <vector>

#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "game/chapters/minigames/rhythm_game.h"
#include "game/core/game_base.h"
#include "game/presentation/flash_object.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct SealRhythmGameSettings {
  // The chart, "Xml/<chartName>".
  std::string chartName = "seal_rhythm_chart";
  int bitPerMinute = 90;
  // Beats added to every note (a chart moved against its song).
  float sync = 0.0f;
};

class SealRhythmGame : public eng::WithSettings<GameBase, SealRhythmGameSettings> {
public:
  static constexpr float READY_TIME = 3.0f;
  static constexpr float END_DELAY = 3.0f;
  // How long a judgement mark shows.
  static constexpr float MARK_TIME = 0.6f;
  static constexpr float HOP_POWER = 0.5f;
  static constexpr float HOP_TIME = 0.35f;

  // One mark per judgement of a line, hidden until shown.
  struct LineMarks {
    eng::Handle<eng::GameObject> perfect;
    eng::Handle<eng::GameObject> good;
    eng::Handle<eng::GameObject> miss;
  };

  // Wired by the scene's builder.
  eng::Handle<RhythmGame> rhythmGame;
  eng::Handle<eng::GameObject> tutorial;
  // One seal per line, in line order; its `input` is the line's button.
  std::vector<eng::Handle<FlashObject>> seals;
  std::vector<LineMarks> marks;

  bool IsSongStarted() const { return _isSongStarted; }
  bool IsSongComplete() const { return _isSongComplete; }
  int perfectCount = 0;
  int goodCount = 0;
  int missCount = 0;

  void ClickSeal(int lineIndex);
  void OnNoteStateChanged(eng::GameObject* noteObj, RhythmGameBase::ESuccessType type);
  void OnGameComplete();

  void CollectMissingBindings(std::vector<std::string>& missing) const override;

protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  void OnSealPressed(const UserInputEventData& data);
  int LineOf(const eng::GameObject* noteObj) const;
  void ShowMark(int line, RhythmGameBase::ESuccessType type);
  void StartSong();
  void PlayKey(const char* key) const;
  bool _isSongStarted = false;
  bool _isSongComplete = false;
};

}  // namespace nautilo

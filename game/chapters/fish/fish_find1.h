#pragma once
// Fish_Find1: the fish chapter's hide-and-seek step. IFISH_COUNT fish hide
// at the hiding places, each with a different look (the looks are shuffled,
// never drawn twice) and tilted at a random angle; each needs
// IFISH_MAX_TOUCH_COUNT taps (HiddenFish). Every fish that swims off counts
// one on the counter; with all of them found, 2 s later the counter fades,
// the companion celebrates ("finish01", "fish_zuri_finish") and 8 s after
// that the bubble transition shows ("bubble"). The scene wires the
// transition's end event to GameEnd, which completes the step.
//
// GameEnd may be called more than once (a looping transition clip wraps
// again): the step completes once per activation (GameBase's guard), and a
// call before all fish are found is ignored, so a stray end event cannot
// skip the game. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "eng/anim/clip_asset.h"
#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/scene/transform.h"
#include "game/chapters/fish/hidden_fish.h"
#include "game/core/game_base.h"
#include "game/presentation/score_text_ui.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct Fish_Find1Settings {
  // At least IFISH_COUNT fish looks.
  std::vector<std::shared_ptr<eng::ClipAsset>> fishClipAssets;
};

class Fish_Find1 : public eng::WithSettings<GameBase, Fish_Find1Settings> {
public:
  Fish_Find1() { wantsUpdates_ = false; }

  static constexpr int IFISH_COUNT = 6;
  static constexpr int IFISH_MAX_TOUCH_COUNT = 2;
  // Seconds from the last fish to the celebration, and from there to the
  // bubble transition.
  static constexpr float FINISH_DELAY = 2.0f;
  static constexpr float CHANGE_EFFECT_DELAY = 8.0f;

  // Wired by the scene's builder.
  // The IFISH_COUNT hiding places.
  std::vector<eng::Handle<eng::Transform>> fishGenTransforms;
  // The gathering point the found fish swim to.
  eng::Handle<eng::Transform> fishFishDestTransform;
  // The HiddenFish on the root of the fish template.
  eng::Handle<HiddenFish> fishPrefab;
  eng::Handle<ScoreTextUI> scoreTextUI;
  // The bubble transition and the celebrating companion, hidden until used.
  eng::Handle<eng::GameObject> sceneChangeEffect;
  eng::Handle<eng::GameObject> endCharaterEffect;

  std::vector<eng::Handle<HiddenFish>> fishs;
  int iCurScore = 0;

  void InitFishFind1();
  void OnFishMove();
  void OnFishFinish();
  void GameChangeEffect();
  void GameEnd();
  // The bindings the builder left unset, by name.
  void CollectMissingBindings(std::vector<std::string>& missing) const override;

protected:
  void Start() override;

private:
  void PlayKey(const char* key) const;
  bool _finishing = false;
};

}  // namespace nautilo

#pragma once
// PenguinFindGame: the penguin chapter's find game. After a press on the
// tutorial, animals jump up at the free spots of genPositions and sink
// back; touching a right one fills the gauge (scoreUI) and shows the
// correct sign, a wrong one shows the wrong sign and vibrates. Each animal
// counts once. When the gauge passes one third and then two thirds, animals
// come more often (the spawner's interval times feverAppearMultiple). A full
// gauge stops the spawning and ends the step with a celebration.
//
// A spot is taken while an animal jumps on it. With every spot taken the
// spawner is stopped (its getter then offers nothing, and a spawn without a
// place is skipped, never made at the origin); the next jump to end frees
// its spot and starts the spawner again, unless the gauge is full.
//
// The speed-up reads the gauge at the touch, before that touch's charge has
// run (it takes 0.3 s). The spawner's lifeTime must outlast a jump, or the
// spot of an animal destroyed mid-jump stays taken. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "eng/anim/clip_asset.h"
#include "eng/core/math.h"
#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/task/task.h"
#include "game/core/game_base.h"

namespace nautilo {

class InteractableObject;
class InteractableObjectController;
class SmoothSlider;
class UserInput;
struct UserInputEventData;

// One kind of animal of the find game.
struct AnimalProperty {
  // The animal to touch.
  bool correct = false;
  // Size at the top of the jump.
  eng::Vec3 scale{1, 1, 1};
  // Rotation, degrees.
  eng::Vec3 euler{0, 0, 0};
  // The touch box.
  eng::Vec2 colliderSize{1, 1};
};

// What an instance of a template inherits (eng/scene/settings.h).
struct PenguinFindGameSettings {
  std::vector<eng::Vec3> genPositions;
  // Entry i of both lists is one kind: they must be of equal length.
  std::vector<std::shared_ptr<eng::ClipAsset>> swfClips;
  std::vector<AnimalProperty> animalProperties;
  float jumpUpTime = 0.6f;
  float jumpDownTime = 0.6f;
  // Factor on the spawn interval (and its deviation) at each speed-up.
  float feverAppearMultiple = 0.8f;
  float maxScore = 10;
  // What one right touch adds.
  float addScore = 1;
};

class PenguinFindGame : public eng::WithSettings<GameBase, PenguinFindGameSettings> {
public:
  PenguinFindGame() { wantsUpdates_ = false; }

  static constexpr float JUMP_DISTANCE = 3.0f;
  static constexpr float FEVER_1_SCORE_UI_RATIO = 0.333f;
  static constexpr float FEVER_2_SCORE_UI_RATIO = 0.663f;
  static constexpr float ADD_SCORE_TIME = 0.3f;
  static constexpr float GAUGE_FADE_TIME = 0.5f;
  static constexpr float ENDING_DELAY = 1.5f;
  // Seconds after "penguin_kavi_goodjob" has been spoken before Complete.
  static constexpr float COMPLETE_DELAY = 0.5f;

  // Wired by the scene's builder.
  eng::Handle<UserInput> tutorialInput;
  eng::Handle<eng::GameObject> tutorial;
  eng::Handle<InteractableObjectController> genController;
  eng::Handle<SmoothSlider> scoreUI;
  eng::Handle<eng::GameObject> endingAnimation;

  // Run-time state: the spots free now, and the speed-ups done (0 to 2).
  std::vector<eng::Vec3> genPositionList;
  int feverStep = 0;

  void OnTutorialPressed(const UserInputEventData& data);
  void OnAnimalCreated(InteractableObject& obj);
  void OnAnimalPressed(const UserInputEventData& data);
  void OnFullCharged();

  // The tutorial, the spawner, the gauge (its fill ends the step), the
  // spots and at least one animal kind.
  void CollectMissingBindings(std::vector<std::string>& missing) const override;

protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  void PlayKey(const char* key) const;
  // Hands the spawner a getter over the free spots.
  void UpdatePositionGetter();
  void FreeSpot(eng::Vec3 spot);
  eng::Task CFinale();
};

}  // namespace nautilo

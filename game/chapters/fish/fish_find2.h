#pragma once
// Fish_Find2: the fish chapter's catch game. The child drags the companion
// (by `userInput`) through the sea; fish and trash (HiddenObject, spawned by
// `interactableObjectController`) cross between a free TOP and a free
// BOTTOM spot. A fish the companion touches is caught (+1, the gauge
// +0.04), trash shows a wrong sign (-1, which may go below 0, the gauge
// -0.04, never below 0). The fuller the gauge, the more often and the faster
// things cross (GetGenerationRow). The INUMBER_OF_FISH_TO_ACQUIRE-th net
// catch ends the play: the items fade away, the companion celebrates and 8 s
// later the bubble transition shows; its end event (wired by the scene) calls
// GameEnd, which completes the step.
//
// Catching runs each physics step and takes at most one item a step, the
// first live one in creation order. A new press on the companion takes the
// drag over; only the pointer that holds the drag ends it. GameEnd may come
// more than once (a looping transition): the step completes once per
// activation, and not before the play has ended. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/core/math.h"
#include "eng/physics/physics.h"
#include "eng/render/sprite.h"
#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/task/task.h"
#include "game/chapters/fish/fish_move_path_spot.h"
#include "game/chapters/fish/hidden_object.h"
#include "game/core/game_base.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/input/user_input.h"
#include "game/presentation/smooth_slider.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct Fish_Find2Settings {
  std::vector<std::shared_ptr<eng::ClipAsset>> fishSwfClipAssets;
  std::vector<std::shared_ptr<eng::Sprite>> trashSprites;
};

class Fish_Find2 : public eng::WithSettings<GameBase, Fish_Find2Settings> {
public:
  static constexpr int INUMBER_OF_FISH_TO_ACQUIRE = 25;
  static constexpr float FFISH_GEN_TIME = 0.5f;
  // Gauge steps of a catch and of trash, and the seconds they take.
  static constexpr float GAUGE_STEP = 0.04f;
  static constexpr float GAUGE_STEP_TIME = 0.3f;
  static constexpr float FISH_RATE = 0.8f;
  static constexpr float MOVE_CHECK_PERIOD = 0.3f;
  // A drag that covers more than this between two checks plays "move".
  static constexpr float MOVE_SOUND_DISTANCE = 2.0f;
  static constexpr float CHANGE_EFFECT_DELAY = 8.0f;
  // Where new items are made before they are put on their start spot.
  static constexpr eng::Vec3 SPAWN_POINT{100, 100, 0};

  // One row of the generation table.
  struct GenerationRow {
    float period;
    float deviation;
    float speed;
  };
  // The row for a gauge value: above 0.8, above 0.5, above 0.3, otherwise.
  static GenerationRow GetGenerationRow(float gauge);

  // Wired by the scene's builder.
  eng::Handle<UserInput> userInput;
  // The companion, with a circle collider.
  eng::Handle<eng::GameObject> characterObj;
  // The companion's look, turned to face the way it is dragged.
  eng::Handle<eng::VectorClipController> chrClip;
  eng::Handle<InteractableObjectController> interactableObjectController;
  std::vector<eng::Handle<FishMovePathSpot>> movePathSpots;
  eng::Handle<SmoothSlider> smoothSlider;
  eng::Handle<eng::GameObject> sceneChangeEffect;
  eng::Handle<eng::GameObject> endCharaterEffect;

  std::shared_ptr<PointerActionInfo> curDragPointer;
  eng::Vec2 dragPointerAndCharacterOffset;
  int iCurNumOfFishToAcquire = 0;
  bool isPlayMovingSound = false;
  bool bGameStart = false;

  void InitFishFind2();
  void GameStart();
  void OnPressCharacter(const UserInputEventData& data);
  void OnReleasedCharacter(const UserInputEventData& data);
  void MoveAccordingToPointer(const std::shared_ptr<PointerActionInfo>& pointer);
  void OnCreateFish(InteractableObject& item);
  void OnDieFish(InteractableObject& item);
  void OnDestroyFish(InteractableObject& item);
  FishMovePathSpot* GetRandomPathOrNull();
  FishMovePathSpot* GetRandomDiffTypePathOrNull(ESPOT_TYPE type = ESPOT_TYPE::NONE);
  HiddenObject* GetInterObjInCharacterBoundsOrNull() const;
  void CheckCollisionFromCharacter();
  eng::Task CMoveCheck();
  void GameChangeEffect();
  void GameEnd();
  // The bindings the builder left unset, by name.
  void CollectMissingBindings(std::vector<std::string>& missing) const override;

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

private:
  void UpdateGeneration();
  void Finish();
  void PlayKey(const char* key) const;
  void StopKey(const char* key) const;
  // The play ended (the last catch): nothing is caught any more.
  bool _finished = false;
  float _prevPointerScreenX = 0;
  eng::Vec3 _prevCheckPosition{0, 0, 0};
};

}  // namespace nautilo

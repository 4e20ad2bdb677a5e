#pragma once
// BlowfishBalloonGame: the blowfish chapter's balloon game. The blowfish
// wanders on its own (randomMove); pressed, it puffs up ("angry") and
// follows the finger. Balloons rise from below, black fish cross from the
// sides. While it is dragged, and only while the balloon generator runs,
// every balloon whose position lies in its body (hitCollision) pops and
// fills the gauge, and every black fish it touches shows a wrong sign and
// changes the gauge by blackfishScore. Each pop makes balloons come sooner,
// down to balloonGenerateLimit. A full gauge stops the generators, fades
// everything out and raises finishEffect; the scene calls
// OnFinishAnimationEnded when finishAnimation has played, which completes.
//
// A balloon or fish is handled once: one that died already (it is destroyed
// at the end of that frame, or fading after the end) is skipped, so a body
// resting on it for several frames pops it once. The finish tween is killed
// when the step is disabled. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "eng/core/math.h"
#include "eng/physics/physics.h"
#include "eng/render/sprite.h"
#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/scene/templates.h"
#include "eng/tween/tween.h"
#include "game/chapters/blowfish/blowfish.h"
#include "game/chapters/blowfish/blowfish_data.h"
#include "game/core/game_base.h"
#include "game/input/interactable_object_controller.h"
#include "game/input/user_input.h"
#include "game/presentation/random_move_in_range.h"
#include "game/presentation/smooth_slider.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct BlowfishBalloonGameSettings {
  std::shared_ptr<const BlowfishData> gameData;
  // Balloon colours; a new balloon shows one at random.
  std::vector<std::shared_ptr<eng::Sprite>> balloonSprites;
  // Pop effects; the first is used.
  std::vector<std::shared_ptr<eng::Template>> bubblePopEffects;
  // Where a pop effect or sign appears, from the popped object.
  eng::Vec3 popOffset{0, 0, 0};
};

class BlowfishBalloonGame : public eng::WithSettings<GameBase, BlowfishBalloonGameSettings> {
public:
  // Travel time of a balloon or fish at speed 1 (travel time = 4 / speed).
  static constexpr float BALLOON_DEFAULT_DURATION = 4.0f;
  static constexpr float FISH_DEFAULT_DURATION = 4.0f;
  // Local y a balloon rises to (above the screen).
  static constexpr float BALLOON_TARGET_Y = 8.5f;
  // A fish swims to this x on the far side (either sign).
  static constexpr float FISH_TARGET_X = 12.0f;
  static constexpr float SCORE_CHARGE_TIME = 0.3f;

  // Wired by the scene's builder.
  eng::Handle<Blowfish> blowfish;
  eng::Handle<RandomMoveInRange> randomMove;
  eng::Handle<InteractableObjectController> balloonGenerator;
  eng::Handle<eng::Collider2D> balloonGenArea;
  eng::Handle<InteractableObjectController> leftblackfishGenerator;
  eng::Handle<eng::Collider2D> leftGenArea;
  eng::Handle<InteractableObjectController> rightblackfishGenerator;
  eng::Handle<eng::Collider2D> rightGenArea;
  eng::Handle<eng::GameObject> finishEffect;
  eng::Handle<eng::GameObject> finishAnimation;
  eng::Handle<SmoothSlider> scoreUI;

  std::shared_ptr<PointerActionInfo> currentDragPointer;
  eng::Vec2 blowFishOffset;

  bool IsDragging() const { return currentDragPointer != nullptr; }

  void OnBallonCreated(InteractableObject& balloon);
  void OnBalloonCollision(InteractableObject& balloon);
  void OnFishCreated(InteractableObject& fish);
  void OnFishDie(InteractableObject& fish);
  void OnBlowFishPressed(const UserInputEventData& data);
  void OnBlowFishReleased(const UserInputEventData& data);
  void OnFullChargedScoreUI();
  // The scene calls this when finishAnimation has played.
  void OnFinishAnimationEnded();

  void CollectMissingBindings(std::vector<std::string>& missing) const override;

protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  std::vector<InteractableObjectController*> Generators() const;
  void PlayKey(const char* key) const;
  void AddScore(int score) const;
  void PopTouched(InteractableObjectController* generator, const eng::Bounds& body) const;

  float _lastPointerX = 0;
  eng::TweenHandle _finishTween;
};

}  // namespace nautilo

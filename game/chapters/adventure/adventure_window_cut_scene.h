#pragma once
// AdventureWindowCutScene: the animal just met, large behind a round window.
// Its animator (the entry of `animals` named like the preference
// "adverntureMetAnimal") plays "state0", "state1", "state2" in turn, each to
// its end; a touch on the window sparkles and moves it on to the next state.
// A second after it opens the narrator describes the animal
// ("lumora_<name>2"); the step completes half a second after the line. The
// skip button shows after 2 seconds and completes the step at once; the
// step completes once either way. Clip events of the scene's animations
// play their sounds through PlaySoundEffect (one at a time).
// Main thread only.
#include <array>
#include <string>
#include <vector>

#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "eng/task/task.h"
#include "game/core/game_base.h"
#include "game/input/user_input.h"
#include "game/presentation/swf_simple_animator.h"

namespace nautilo {

struct AnimationTag {
  std::string name;
  eng::Handle<SwfSimpleAnimator> animator;
};

class AdventureWindowCutScene : public GameBase {
public:
  std::vector<AnimationTag> animals;
  eng::Handle<eng::GameObject> skip;
  eng::Handle<UserInput> input;

  eng::Handle<SwfSimpleAnimator> currentAnimator;
  static constexpr std::array<const char*, 3> animationNames{"state0", "state1", "state2"};
  int animationIndex = 0;
  std::string prevActivatorKey;

  void OnButtonSkip();
  void PlaySoundEffect(const std::string& activatorKey);
  void OnWindowPressed(const UserInputEventData& data);
  void CollectMissingBindings(std::vector<std::string>& missing) const override;

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  eng::Task CDescribe(std::string animal);
  eng::Task CShowSkip();
  eng::Task CAnimate();
  void Finish();

  std::vector<eng::TaskHandle> tasks_;
};

}  // namespace nautilo

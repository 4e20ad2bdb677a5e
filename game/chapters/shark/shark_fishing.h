#pragma once
// Shark_Fishing: the shark chapter's tapping step. The fisher sits with his
// line; every tap on him (`clickInput`) sparkles, and makes him pull the line
// with bubbles at the line; he keeps pulling for TAMLO_IDLE_TIME after the
// last tap, then falls back to "idle". An encouragement ("narr_shark_pull1"
// to 3) plays on a tap at most once every TAMLO_SOUND_TIME. The step
// completes on the tap after the TAMLO_SUCCESS_TOUCH_COUNT-th (the 21st),
// and the tap area is disabled then, so no tap counts past the end.
//
// Both timers sit on the fisher's object: they count only while he is shown.
// Main thread only.
#include <string>
#include <vector>

#include "eng/anim/vector_clip_controller.h"
#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "game/core/game_base.h"
#include "game/input/user_input.h"
#include "game/presentation/swf_simple_animator.h"
#include "game/presentation/timer.h"

namespace nautilo {

class Shark_Fishing : public GameBase {
public:
  Shark_Fishing() { wantsUpdates_ = false; }

  // Seconds of pulling after the last tap.
  static constexpr float TAMLO_IDLE_TIME = 0.5f;
  // Least seconds between two encouragements.
  static constexpr float TAMLO_SOUND_TIME = 2.0f;
  // The step completes when the tap count exceeds this.
  static constexpr int TAMLO_SUCCESS_TOUCH_COUNT = 20;

  // Wired by the scene's builder.
  // The tap area on the fisher.
  eng::Handle<UserInput> clickInput;
  // The fisher: "idle" (shown first) and "pull".
  eng::Handle<SwfSimpleAnimator> tamlo;
  eng::Handle<eng::GameObject> tutorial;
  // The bubbles at the line, shown while he pulls.
  eng::Handle<eng::VectorClipController> bubbleSwfClipCtrl;

  eng::Handle<Timer> tamloIdleTimer;
  eng::Handle<Timer> tamloSoundTimer;
  int currentTouchCount = 0;
  bool isFinishTutorial = false;

  void PlayTutorial();
  void EndTutorial();
  void OnClickCharacter(const UserInputEventData& data);
  void OnEndTamloIdleTimer();

  void CollectMissingBindings(std::vector<std::string>& missing) const override;

protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  void PlayKey(const char* key) const;
};

}  // namespace nautilo

#pragma once
// Whale_Find: the whale chapter's search step. The mother and the baby hide
// behind two tap areas; every tap there makes a wave sound and sparkles, and
// a whale comes out on its place's MOM_SUCCESS_TOUCH_COUNT-th (mother) or
// BABY_SUCCESS_TOUCH_COUNT-th (baby) tap, in either order. With both out the
// screen twinkles, they laugh, and the step completes 3.5 s later.
//
// A whale's tap area is disabled and hidden as it comes out, so no tap can
// count twice for it and the completion is scheduled once. Main thread only.
#include <string>
#include <vector>

#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "game/core/game_base.h"
#include "game/input/user_input.h"

namespace nautilo {

class Whale_Find : public GameBase {
public:
  Whale_Find() { wantsUpdates_ = false; }

  // Wired by the scene's builder.
  // The tap areas over the two hiding places.
  eng::Handle<UserInput> momWhaleInput;
  eng::Handle<UserInput> babyWhaleInput;
  // The two whales, hidden on the first frame.
  eng::Handle<eng::GameObject> momWhale;
  eng::Handle<eng::GameObject> babyWhale;

  static constexpr int MOM_SUCCESS_TOUCH_COUNT = 20;
  static constexpr int BABY_SUCCESS_TOUCH_COUNT = 15;
  // Seconds between the second whale coming out and the completion.
  static constexpr float COMPLETE_DELAY = 3.5f;

  int momTouchCount = 0;
  int babyTouchCount = 0;
  bool isMomAppeared = false;
  bool isBabyAppeared = false;

  void OnWhaleClicked(const UserInputEventData& data);
  // Both tap areas and both whales.
  void CollectMissingBindings(std::vector<std::string>& missing) const override;

protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  // Shows the whale, retires its tap area, plays "appear".
  static void Appear(eng::GameObject* whale, UserInput* input);
  void PlayKey(const char* key) const;
};

}  // namespace nautilo

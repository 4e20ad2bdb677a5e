#pragma once
// Turtle_Intro: the turtle chapter's first game. Grandfather, grandmother
// and baby sit closed up in their shells and call ("turtle_idle") now and
// then; each tap on a closed turtle shakes its shell and sparkles, and on
// its n-th tap (7, 7, 5) it comes out ("open"), says hello a second later
// and starts a gentle pulse. When all three are out the screen twinkles
// 2.5 s later and the step completes 3 s after that.
//
// Turtle_CutScene01: the sounds of the chapter's first cut-scene, beside its
// CutScene step: the chapter's music and "cutscene_1" on its first frame.
//
// The call tasks belong to the step: deactivating it ends them, and each
// ends when its turtle opens. The end is scheduled once, however many taps
// follow. Main thread only.
#include <string>
#include <vector>

#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/task/task.h"
#include "game/core/game_base.h"

namespace nautilo {

class SwfSimpleAnimator;
class UserInput;
struct UserInputEventData;

class Turtle_Intro : public GameBase {
public:
  static constexpr int IGRANDFA_TURTLE_TOUCH_MAX_COUNT = 7;
  static constexpr int IGRANDMA_TURTLE_TOUCH_MAX_COUNT = 7;
  static constexpr int IBABY_TURTLE_TOUCH_MAX_COUNT = 5;
  // Seconds from opening to the hello and the pulse.
  static constexpr float HELLO_DELAY = 1.0f;
  static constexpr float PULSE_SCALE = 1.03f;
  static constexpr float PULSE_DURATION = 1.0f;
  // From the last opening to the twinkle, and from the twinkle to Complete.
  static constexpr float TWINKLE_DELAY = 2.5f;
  static constexpr float COMPLETE_DELAY = 3.0f;

  // Wired by the scene: the three tap areas and the three turtles (each
  // with an "open" animation; the parent of each animator's object pulses).
  eng::Handle<UserInput> gradfaTurtleUserInput;
  eng::Handle<UserInput> gradmaTurtleUserInput;
  eng::Handle<UserInput> babyTurtleUserInput;
  eng::Handle<SwfSimpleAnimator> grandfaTurtleSwfAnim;
  eng::Handle<SwfSimpleAnimator> grandmaTurtleSwfAnim;
  eng::Handle<SwfSimpleAnimator> babyTurtleSwfAnim;

  int curGrandfaTouchCount = 0;
  int curGrandmaTouchCount = 0;
  int curBabyTouchCount = 0;
  bool bGrandfaTurtleOpen = false;
  bool bGrandmaTurtleOpen = false;
  bool bBabyTurtleOpen = false;
  bool bCanNextGame = false;
  eng::TaskHandle CGrandFaIdleSound;
  eng::TaskHandle CGrandMaIdleSound;
  eng::TaskHandle CBabyIdleSound;

  // Forever: "turtle_idle", then wait _fDelayTime +- _offSet seconds.
  eng::Task PlaySoundRandomTurtleIdle(float _fDelayTime, float _offSet);
  void OnReleasedkGrandfaTurtle(const UserInputEventData& data);
  void OnReleasedGrandmaTurtle(const UserInputEventData& data);
  void OnReleasedBabyTurtle(const UserInputEventData& data);
  // When all three are out (once): the twinkle, then Complete.
  void IsCanMoveNextGame();

  void CollectMissingBindings(std::vector<std::string>& missing) const override;

protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  struct Shell {
    eng::Handle<SwfSimpleAnimator>& anim;
    int& count;
    bool& open;
    eng::TaskHandle& calls;
    int maxCount;
    const char* helloKey;
  };
  void TapShell(const Shell& shell, const UserInputEventData& data);
  void PlayKey(const char* key) const;
};

class Turtle_CutScene01 : public eng::Component {
public:
  Turtle_CutScene01() { wantsUpdates_ = false; }

  static constexpr const char* BGM_KEY = "bgm_turtle";
  static constexpr const char* CUTSCENE_KEY = "cutscene_1";

protected:
  void Start() override;
};

}  // namespace nautilo

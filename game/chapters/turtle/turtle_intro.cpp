/*
 * Runs a tap game in which three closed shells each open after enough taps, and starts a
 * cut-scene's sounds. Three thin release handlers pass their turtle's state to TapShell, which
 * does the shaking, counting and opening for all of them and then asks IsCanMoveNextGame whether
 * the last one is out. While the step is enabled, a repeating sound task runs for each closed
 * turtle. The open flags tie this together: they stop the counting, keep OnEnable from starting
 * new calls and, once all three are set, lead to Complete.
 */
#include "game/chapters/turtle/turtle_intro.h"

#include "eng/core/random.h"
#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "eng/tween/tween.h"
#include "eng/tween/tweens.h"
#include "game/audio/audio_controller.h"
#include "game/input/pointer_extension_method.h"
#include "game/input/user_input.h"
#include "game/presentation/swf_simple_animator.h"
#include "game/presentation/velmo_effect.h"

namespace nautilo {

namespace {

constexpr float SHAKE_DURATION = 0.1f;
constexpr float SHAKE_STRENGTH = 10;
constexpr int SHAKE_VIBRATO = 5;
constexpr float SHAKE_RANDOMNESS = 90;

}  // namespace

void Turtle_Intro::Start() { PlayKey("turtle_find"); }

void Turtle_Intro::OnEnable() {
  if (UserInput* in = gradfaTurtleUserInput.get()) in->onReleased.Add(this, &Turtle_Intro::OnReleasedkGrandfaTurtle);
  if (UserInput* in = gradmaTurtleUserInput.get()) in->onReleased.Add(this, &Turtle_Intro::OnReleasedGrandmaTurtle);
  if (UserInput* in = babyTurtleUserInput.get()) in->onReleased.Add(this, &Turtle_Intro::OnReleasedBabyTurtle);
  // A turtle already out calls no more (the step shown again).
  if (!bGrandfaTurtleOpen) CGrandFaIdleSound = StartTask(PlaySoundRandomTurtleIdle(3, 1.5f));
  if (!bGrandmaTurtleOpen) CGrandMaIdleSound = StartTask(PlaySoundRandomTurtleIdle(3, 1.0f));
  if (!bBabyTurtleOpen) CBabyIdleSound = StartTask(PlaySoundRandomTurtleIdle(3, 0.5f));
}

void Turtle_Intro::OnDisable() {
  // Enabled again, the handlers would otherwise be added twice.
  if (UserInput* in = gradfaTurtleUserInput.get()) in->onReleased.Remove(this, &Turtle_Intro::OnReleasedkGrandfaTurtle);
  if (UserInput* in = gradmaTurtleUserInput.get()) in->onReleased.Remove(this, &Turtle_Intro::OnReleasedGrandmaTurtle);
  if (UserInput* in = babyTurtleUserInput.get()) in->onReleased.Remove(this, &Turtle_Intro::OnReleasedBabyTurtle);
  // These must end here: OnEnable overwrites the handles of turtles still closed, and an older
  // task could then no longer be stopped through them.
  StopTask(CGrandFaIdleSound);
  StopTask(CGrandMaIdleSound);
  StopTask(CBabyIdleSound);
}

eng::Task Turtle_Intro::PlaySoundRandomTurtleIdle(float _fDelayTime, float _offSet) {
  for (;;) {
    PlayKey("turtle_idle");
    // The gap is drawn anew each round. With a base of 3 s and offsets of 1.5, 1 and 0.5,
    // grandfather waits 1.5 to 4.5 s, grandmother 2 to 4 s and baby 2.5 to 3.5 s.
    co_await eng::WaitSeconds{_fDelayTime + eng::Random::Current().Range(-_offSet, _offSet)};
  }
}

void Turtle_Intro::OnReleasedkGrandfaTurtle(const UserInputEventData& data) {
  TapShell({grandfaTurtleSwfAnim, curGrandfaTouchCount, bGrandfaTurtleOpen, CGrandFaIdleSound,
            IGRANDFA_TURTLE_TOUCH_MAX_COUNT, "turtle_hello00"},
           data);
}

void Turtle_Intro::OnReleasedGrandmaTurtle(const UserInputEventData& data) {
  TapShell({grandmaTurtleSwfAnim, curGrandmaTouchCount, bGrandmaTurtleOpen, CGrandMaIdleSound,
            IGRANDMA_TURTLE_TOUCH_MAX_COUNT, "turtle_hello01"},
           data);
}

void Turtle_Intro::OnReleasedBabyTurtle(const UserInputEventData& data) {
  TapShell({babyTurtleSwfAnim, curBabyTouchCount, bBabyTurtleOpen, CBabyIdleSound, IBABY_TURTLE_TOUCH_MAX_COUNT,
            "turtle_hello02"},
           data);
}

// Shell carries references, so the count, open flag and task handle changed here are the step's
// own members. The Shell itself is a temporary of the calling handler.
void Turtle_Intro::TapShell(const Shell& shell, const UserInputEventData& data) {
  if (!shell.open) {
    PlayKey("peeltouch");
    if (data.pointer) {
      const eng::Vec2 at = PointerExtensionMethod::WrapPointer(*data.pointer).worldPosition;
      eng::Contain("showing the bling", this, [&] { VelmoEffect::Instance()->ShowBling(at, 1.2f, 1.7f, 0, 1, true); });
    }
    if (SwfSimpleAnimator* anim = shell.anim.get()) {
      eng::Transform& t = anim->transform();
      // A shake still running is finished first (back to rest), so quick
      // taps never leave the shell tilted.
      eng::Tweens::Kill(eng::TweenTag(&t), true);
      eng::Tween::ShakeRotation(t, SHAKE_DURATION, SHAKE_STRENGTH, SHAKE_VIBRATO, SHAKE_RANDOMNESS, true);
    }
    ++shell.count;
    // The count is raised before the test, so a maximum of 5 opens on the fifth tap, when the
    // count goes from 4 to 5.
    if (shell.count >= shell.maxCount) {
      PlayKey("appear");
      if (SwfSimpleAnimator* anim = shell.anim.get()) anim->Play("open");
      StopTask(shell.calls);
      shell.open = true;
      // Copied out because the delayed call runs after the temporary Shell is gone.
      const eng::Handle<SwfSimpleAnimator> anim = shell.anim;
      const char* hello = shell.helloKey;
      eng::Tween::DelayedCall(
          HELLO_DELAY,
          [self = eng::Handle<Turtle_Intro>(this), anim, hello] {
        Turtle_Intro* game = self.get();
        if (!game) return;
        game->PlayKey(hello);
        // The endless Yoyo loop takes the parent to a scale of 1.03 and back, one second each way.
        // It acts on the parent, so the animator's own transform keeps its scale.
        if (SwfSimpleAnimator* a = anim.get())
          if (eng::Transform* body = a->transform().parent())
            eng::Tween::Scale(*body, PULSE_SCALE, PULSE_DURATION).SetLoops(-1, eng::LoopType::Yoyo);
          },
          this);
    }
  }
  if (!bCanNextGame) IsCanMoveNextGame();
}

void Turtle_Intro::IsCanMoveNextGame() {
  if (!bGrandfaTurtleOpen || !bGrandmaTurtleOpen || !bBabyTurtleOpen) return;
  // Set before scheduling, so further taps on open shells, which still reach the check in
  // TapShell, cannot start a second ending.
  bCanNextGame = true;
  const eng::Handle<Turtle_Intro> self(this);
  // Counted from the last opening: its hello comes at 1 s, the twinkle at 2.5 s and Complete at
  // 2.5 + 3 = 5.5 s.
  eng::Tween::DelayedCall(
      TWINKLE_DELAY,
      [self] {
    Turtle_Intro* game = self.get();
    if (!game) return;
    eng::Contain("showing the twinkle", game, [] { VelmoEffect::Instance()->ShowTwinkleOnScreen(); });
    eng::Tween::DelayedCall(
        COMPLETE_DELAY,
        [self] {
      if (Turtle_Intro* g = self.get()) g->Complete();
        },
        game);
      },
      this);
}

void Turtle_Intro::CollectMissingBindings(std::vector<std::string>& missing) const {
  Require(missing, static_cast<bool>(gradfaTurtleUserInput), "gradfaTurtleUserInput");
  Require(missing, static_cast<bool>(gradmaTurtleUserInput), "gradmaTurtleUserInput");
  Require(missing, static_cast<bool>(babyTurtleUserInput), "babyTurtleUserInput");
  Require(missing, static_cast<bool>(grandfaTurtleSwfAnim), "grandfaTurtleSwfAnim");
  Require(missing, static_cast<bool>(grandmaTurtleSwfAnim), "grandmaTurtleSwfAnim");
  Require(missing, static_cast<bool>(babyTurtleSwfAnim), "babyTurtleSwfAnim");
}

void Turtle_Intro::PlayKey(const char* key) const { AudioController::PlayClipByKeyFor(*this, "Turtle_Intro", key); }

void Turtle_CutScene01::Start() {
  AudioController::PlayClipByKeyFor(*this, "Turtle_CutScene01", BGM_KEY);
  AudioController::PlayClipByKeyFor(*this, "Turtle_CutScene01", CUTSCENE_KEY);
}

}  // namespace nautilo

/*
 * Counts taps on a fisher until the step completes, keeping his animation and voice in step with
 * them. Awake puts two timers on his object: one sends him back to "idle" when taps stop, the
 * other spaces out the spoken lines. OnClickCharacter does the main work for each tap, and
 * OnEndTamloIdleTimer undoes the pull. Awake has to run before OnEnable, which can subscribe to
 * the idle timer only once it exists.
 */
#include "game/chapters/shark/shark_fishing.h"

#include <string>

#include "eng/core/log.h"
#include "eng/core/random.h"
#include "game/audio/audio_controller.h"
#include "game/input/pointer_extension_method.h"
#include "game/presentation/velmo_effect.h"

namespace nautilo {

void Shark_Fishing::Awake() {
  SwfSimpleAnimator* fisher = tamlo.get();
  // Without a fisher no timers are made; the other methods check their handles, so taps still
  // count towards completion.
  if (!fisher) {
    eng::Log::Error("Shark_Fishing on '" + gameObject().name() + "' has no tamlo: its taps pull nothing");
    return;
  }
  tamloIdleTimer = fisher->gameObject().AddComponent<Timer>();
  tamloIdleTimer->MaxTime = TAMLO_IDLE_TIME;
  tamloIdleTimer->CurTime = TAMLO_IDLE_TIME;
  tamloSoundTimer = fisher->gameObject().AddComponent<Timer>();
  tamloSoundTimer->MaxTime = TAMLO_SOUND_TIME;
  tamloSoundTimer->CurTime = TAMLO_SOUND_TIME;
}

void Shark_Fishing::OnEnable() {
  if (UserInput* in = clickInput.get()) in->onPressed.Add(this, &Shark_Fishing::OnClickCharacter);
  if (Timer* t = tamloIdleTimer.get()) t->onTimerEnd.Add(this, &Shark_Fishing::OnEndTamloIdleTimer);
}

void Shark_Fishing::OnDisable() {
  if (UserInput* in = clickInput.get()) in->onPressed.Remove(this, &Shark_Fishing::OnClickCharacter);
  if (Timer* t = tamloIdleTimer.get()) t->onTimerEnd.Remove(this, &Shark_Fishing::OnEndTamloIdleTimer);
}

void Shark_Fishing::Start() {
  PlayTutorial();
  PlayKey("narr_shark_pullfishingline");
}

void Shark_Fishing::PlayTutorial() {
  if (eng::GameObject* t = tutorial.get()) t->SetActive(true);
  isFinishTutorial = false;
}

void Shark_Fishing::EndTutorial() {
  if (eng::GameObject* t = tutorial.get()) t->SetActive(false);
  isFinishTutorial = true;
}

void Shark_Fishing::OnClickCharacter(const UserInputEventData& data) {
  // The tap that closes the tutorial also goes on to pull and to count.
  if (!isFinishTutorial) EndTutorial();
  if (data.pointer)
    VelmoEffect::Instance()->ShowBling(PointerExtensionMethod::WrapPointer(*data.pointer).worldPosition, 1.2f, 1.7f, 0,
                                       1, true);

  Timer* idle = tamloIdleTimer.get();
  // Every tap resets the timer, but it is started just below, on the tap that finds him in "idle".
  if (idle) idle->ResetTimer();
  SwfSimpleAnimator* fisher = tamlo.get();
  const SwfSimpleAnimation* current = fisher ? fisher->curAnim() : nullptr;
  // Only a tap after he fell back to "idle" restarts the pull: rapid taps
  // keep the running one going.
  if (fisher && current && current->animName == "idle") {
    if (idle) idle->StartTimer();
    if (eng::VectorClipController* bubbles = bubbleSwfClipCtrl.get()) {
      bubbles->gameObject().SetActive(true);
      bubbles->PlayFromStart();
    }
    fisher->Play("pull");
  }

  // This timer has no end handler; it serves as a cooldown, and its IsRunning state alone decides
  // whether a line may play.
  if (Timer* sound = tamloSoundTimer.get(); sound && !sound->IsRunning) {
    sound->StartTimer();
    // The upper bound is excluded, so the number is 1, 2 or 3.
    PlayKey(("narr_shark_pull" + std::to_string(eng::Random::Current().Range(1, 4))).c_str());
  }

  if (++currentTouchCount > TAMLO_SUCCESS_TOUCH_COUNT) {
    if (UserInput* in = clickInput.get()) in->set_enabled(false);
    Complete();
  }
}

// Playing "idle" is also what lets the next tap pass the animName check and start a new pull.
void Shark_Fishing::OnEndTamloIdleTimer() {
  if (SwfSimpleAnimator* fisher = tamlo.get()) fisher->Play("idle");
  if (eng::VectorClipController* bubbles = bubbleSwfClipCtrl.get()) {
    bubbles->GotoAndStop(0);
    bubbles->gameObject().SetActive(false);
  }
}

// The two timers are not listed because Awake creates them.
void Shark_Fishing::CollectMissingBindings(std::vector<std::string>& missing) const {
  Require(missing, clickInput.get() != nullptr, "clickInput");
  Require(missing, tamlo.get() != nullptr, "tamlo");
  Require(missing, tutorial.get() != nullptr, "tutorial");
  Require(missing, bubbleSwfClipCtrl.get() != nullptr, "bubbleSwfClipCtrl");
}

void Shark_Fishing::PlayKey(const char* key) const { AudioController::PlayClipByKeyFor(*this, "Shark_Fishing", key); }

}  // namespace nautilo

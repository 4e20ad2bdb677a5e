/*
 * Shows the animal named by the stored preference and runs three tasks side by side: the
 * narration, the delayed skip button and the loop that steps through the animation states. The
 * narration's end and the skip button both lead to Finish, which stops the tasks before completing
 * the step. A touch only stops the current state; the loop then starts the next one.
 */
#include "game/chapters/adventure/adventure_window_cut_scene.h"

#include "eng/prefs/prefs.h"
#include "game/audio/audio_controller.h"
#include "game/core/player_prefs_keys.h"
#include "game/input/pointer_extension_method.h"
#include "game/presentation/velmo_effect.h"

namespace nautilo {

void AdventureWindowCutScene::OnEnable() {
  const std::string met = eng::Preferences::Current().GetString(VelmoPlayerPrefsKeys::adverntureMetAnimal);
  prevActivatorKey.clear();
  currentAnimator = nullptr;
  for (const AnimationTag& tag : animals) {
    SwfSimpleAnimator* animator = tag.animator.get();
    if (!animator) continue;
    // If no entry has the stored name, every animator is hidden and currentAnimator stays null.
    // CAnimate then idles, while the narration still runs and completes the step.
    const bool shown = tag.name == met;
    animator->gameObject().SetActive(shown);
    if (shown) currentAnimator = animator;
  }
  if (UserInput* in = input.get()) in->onPressed.Add(this, &AdventureWindowCutScene::OnWindowPressed);
  animationIndex = 0;
  tasks_.clear();
  tasks_.push_back(StartTask(CDescribe(met)));
  tasks_.push_back(StartTask(CShowSkip()));
  tasks_.push_back(StartTask(CAnimate()));
}

void AdventureWindowCutScene::OnDisable() {
  if (UserInput* in = input.get()) in->onPressed.Remove(this, &AdventureWindowCutScene::OnWindowPressed);
  if (!prevActivatorKey.empty())
    if (AudioController* audio = AudioController::Instance()) audio->StopClipByKey(prevActivatorKey);
}

// The name is taken by value because the task outlives OnEnable, whose local string is gone by the
// time the first wait ends.
eng::Task AdventureWindowCutScene::CDescribe(std::string animal) {
  co_await eng::WaitSeconds{1};
  const AudioClipPtr clip =
      AudioController::PlayClipByKeyFor(*this, "AdventureWindowCutScene", "lumora_" + animal + "2");
  co_await eng::WaitSeconds{static_cast<float>(clip ? clip->length() : 0.0) + 0.5f};
  Finish();
}

eng::Task AdventureWindowCutScene::CShowSkip() {
  if (eng::GameObject* button = skip.get()) button->SetActive(false);
  co_await eng::WaitSeconds{2};
  if (eng::GameObject* button = skip.get()) button->SetActive(true);
}

eng::Task AdventureWindowCutScene::CAnimate() {
  while (true) {
    // A state ends by itself or through OnWindowPressed, and both are seen here as a stopped
    // animator. The index runs 0, 1, 2 and back to 0.
    if (SwfSimpleAnimator* animator = currentAnimator.get(); animator && animator->IsStopped()) {
      animator->Play(animationNames[static_cast<size_t>(animationIndex)]);
      // An animator shown this frame wakes (and finds its states) after
      // this step: the state is tried again next frame rather than lost.
      if (!animator->IsStopped()) animationIndex = (animationIndex + 1) % static_cast<int>(animationNames.size());
    }
    co_await eng::NextFrame{};
  }
}

void AdventureWindowCutScene::OnWindowPressed(const UserInputEventData& data) {
  if (data.pointer)
    if (VelmoEffect* fx = VelmoEffect::Instance())
      fx->ShowBling(PointerExtensionMethod::WrapPointer(*data.pointer).worldPosition);
  if (SwfSimpleAnimator* animator = currentAnimator.get()) animator->Stop();
}

void AdventureWindowCutScene::OnButtonSkip() {
  if (eng::GameObject* button = skip.get()) button->SetActive(false);
  Finish();
}

// When the narration ends, this is called from inside CDescribe, so the list then includes the
// handle of the running task.
void AdventureWindowCutScene::Finish() {
  // Skip or narration, whichever comes first: the other one dies here.
  for (const eng::TaskHandle& task : tasks_) StopTask(task);
  tasks_.clear();
  Complete();
}

void AdventureWindowCutScene::PlaySoundEffect(const std::string& activatorKey) {
  AudioController* audio = AudioController::Instance();
  // Must come before prevActivatorKey is overwritten, or the earlier sound could no longer be
  // found and would overlap the new one.
  if (audio && !prevActivatorKey.empty()) audio->StopClipByKey(prevActivatorKey);
  AudioController::PlayClipByKeyFor(*this, "AdventureWindowCutScene", activatorKey);
  prevActivatorKey = activatorKey;
}

void AdventureWindowCutScene::CollectMissingBindings(std::vector<std::string>& missing) const {
  Require(missing, skip.get(), "skip");
  Require(missing, input.get(), "input");
  Require(missing, !animals.empty(), "animals");
}

}  // namespace nautilo

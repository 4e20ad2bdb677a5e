/*
 * Runs a tap-to-reveal step in which two tap areas share one handler. The handler tells them apart
 * by the input that sent the event and keeps a separate tap count for each. Reaching its count
 * shows that area's whale and switches the area off, and the tap that brings out the second whale
 * also schedules the completion. The handler is attached on enable and detached on disable, so a
 * disabled step counts nothing.
 */
#include "game/chapters/whale/whale_find.h"

#include "eng/tween/tween.h"
#include "game/audio/audio_controller.h"
#include "game/input/pointer_extension_method.h"
#include "game/presentation/velmo_effect.h"

namespace nautilo {

void Whale_Find::Start() {
  if (eng::GameObject* mom = momWhale.get()) mom->SetActive(false);
  if (eng::GameObject* baby = babyWhale.get()) baby->SetActive(false);
  PlayKey("bgm_whale");
  PlayKey("narr_findthewhale");
}

void Whale_Find::OnEnable() {
  if (UserInput* mom = momWhaleInput.get()) mom->onPressed.Add(this, &Whale_Find::OnWhaleClicked);
  if (UserInput* baby = babyWhaleInput.get()) baby->onPressed.Add(this, &Whale_Find::OnWhaleClicked);
}

void Whale_Find::OnDisable() {
  if (UserInput* mom = momWhaleInput.get()) mom->onPressed.Remove(this, &Whale_Find::OnWhaleClicked);
  if (UserInput* baby = babyWhaleInput.get()) baby->onPressed.Remove(this, &Whale_Find::OnWhaleClicked);
}

void Whale_Find::CollectMissingBindings(std::vector<std::string>& missing) const {
  Require(missing, momWhaleInput.get() != nullptr, "momWhaleInput");
  Require(missing, babyWhaleInput.get() != nullptr, "babyWhaleInput");
  Require(missing, momWhale.get() != nullptr, "momWhale");
  Require(missing, babyWhale.get() != nullptr, "babyWhale");
}

void Whale_Find::OnWhaleClicked(const UserInputEventData& data) {
  PlayKey("wave");
  // Only the sparkle needs a pointer; an event without one still counts as a tap below.
  if (data.pointer)
    VelmoEffect::Instance()->ShowBling(PointerExtensionMethod::WrapPointer(*data.pointer).worldPosition, 1.2f, 1.7f, 0,
                                       1, true);

  UserInput* source = data.userInput.get();
  if (source && source == momWhaleInput.get() && !isMomAppeared) {
    if (++momTouchCount >= MOM_SUCCESS_TOUCH_COUNT) {
      isMomAppeared = true;
      Appear(momWhale.get(), source);
      PlayKey("appear");
    }
  } else if (source && source == babyWhaleInput.get() && !isBabyAppeared) {
    if (++babyTouchCount >= BABY_SUCCESS_TOUCH_COUNT) {
      isBabyAppeared = true;
      Appear(babyWhale.get(), source);
      PlayKey("appear");
    }
  } else {
    // Without this return, an event arriving after both whales are out would reach the block below
    // and schedule Complete a second time.
    return;
  }

  if (isMomAppeared && isBabyAppeared) {
    VelmoEffect::Instance()->ShowTwinkleOnScreen();
    PlayKey("haha");
    // Tagged with this step: the delay dies with it.
    eng::Tween::DelayedCall(
        COMPLETE_DELAY,
        [self = eng::Handle<Whale_Find>(this)] {
      if (Whale_Find* step = self.get()) step->Complete();
        },
        this);
  }
}

// The whale may be null, but the input must not be: both calls pass the source they have just
// tested.
void Whale_Find::Appear(eng::GameObject* whale, UserInput* input) {
  if (whale) whale->SetActive(true);
  input->set_enabled(false);
  input->gameObject().SetActive(false);
}

void Whale_Find::PlayKey(const char* key) const { AudioController::PlayClipByKeyFor(*this, "Whale_Find", key); }

}  // namespace nautilo

/*
 * Runs a press-and-hold check on one of three coloured buttons. Awake wires the pointer events,
 * OnEnable draws the target and writes the instruction, and presses and releases start or stop the
 * CFill task. held_ counts the pointers on each button, fill_ is the one running fill, and closed_
 * makes closing final. Success and the close button both end in Close.
 */
#include "game/ui/parent_gate.h"

#include <cmath>
#include <cstdio>

#include "eng/core/log.h"
#include "eng/core/random.h"
#include "eng/core/time.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "eng/ui/button.h"
#include "eng/ui/event_trigger.h"
#include "eng/ui/slider.h"
#include "eng/ui/text.h"
#include "game/core/game_manager.h"
#include "game/ui/template_instance.h"

namespace nautilo {

namespace {

std::string SecondsText(float seconds) {
  char buffer[32];
  // Whole values print without decimals: 3 gives "3", 2.5 gives "2.5".
  if (std::floor(seconds) == seconds) std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(seconds));
  else std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(seconds));
  return buffer;
}

}  // namespace

std::string ParentGate::InstructionText(ELanguage language, int target, float pressTime) {
  // target is not checked, so it must be from 0 to COLOR_COUNT - 1.
  const GateColor& c = COLORS[static_cast<size_t>(target)];
  const bool english = language == ELanguage::English;
  const std::string name = std::string("<color=#") + c.hex + ">" + (english ? c.english : c.korean) + "</color>";
  const std::string n = SecondsText(pressTime);
  if (english) return "Press the " + name + " Button for\n" + n + " seconds to disable Kids Lock.";
  return "부모님 확인을 위해서\n" + name + " 버튼을 " + n + "초간 눌러주세요.";
}

ParentGate* ParentGate::CreateParentGate(std::function<void()> success, std::function<void()> closed) {
  if (GameManager::IsPause) {
    eng::Log::Warning("ParentGate: not opened while the game is paused (its bar fills on game time); resume first");
    return nullptr;
  }
  ParentGate* gate = InstantiateTemplate<ParentGate>(TEMPLATE_PATH, "ParentGate");
  if (success) gate->onSuccess.Add(std::move(success));
  if (closed) gate->onClosed.Add(std::move(closed));
  return gate;
}

void ParentGate::Awake() {
  for (int i = 0; i < COLOR_COUNT; ++i) {
    eng::Button* button = btns[static_cast<size_t>(i)].get();
    if (!button) continue;
    // The gate shows the press itself (1.2 x); a transition would fight it.
    button->transition = eng::Selectable::Transition::None;
    auto* trigger = button->GetComponent<eng::EventTrigger>();
    if (!trigger) trigger = button->gameObject().AddComponent<eng::EventTrigger>();
    // A handle rather than this, so a pointer event that comes after the gate is gone does
    // nothing.
    const eng::Handle<ParentGate> self(this);
    trigger->onPointerDown.Add([self, i](eng::PointerEventData&) {
      if (ParentGate* g = self.get()) g->OnButtonPressed(i);
    });
    trigger->onPointerUp.Add([self, i](eng::PointerEventData&) {
      if (ParentGate* g = self.get()) g->OnButtonReleased(i);
    });
  }
  if (eng::Button* close = closeBtn.get()) close->onClick.Add(this, &ParentGate::Close);
}

void ParentGate::OnEnable() {
  if (eng::Slider* s = slider.get()) s->set_value(0);
  targetIndex = eng::Random::Current().Range(0, COLOR_COUNT);
  if (eng::Text* label = text.get()) label->set_text(InstructionText(GameManager::Language, targetIndex, PRESS_TIME));
}

void ParentGate::OnDisable() {
  // Disabling does not end a component's tasks, and the up notices of
  // pointers held now may never come.
  StopFill();
  for (int i = 0; i < COLOR_COUNT; ++i) {
    // A count left on a wrong colour would make WrongHeld block every fill after the gate is
    // enabled again.
    held_[static_cast<size_t>(i)] = 0;
    SetButtonScale(i, 1);
  }
}

bool ParentGate::WrongHeld() const {
  for (int i = 0; i < COLOR_COUNT; ++i)
    if (i != targetIndex && held_[static_cast<size_t>(i)] > 0) return true;
  return false;
}

void ParentGate::OnButtonPressed(int btnIndex) {
  if (btnIndex < 0 || btnIndex >= COLOR_COUNT || closed_) return;
  // A count, not a flag: with two fingers on a button, lifting one leaves 1 and the button still
  // looks pressed.
  ++held_[static_cast<size_t>(btnIndex)];
  SetButtonScale(btnIndex, PRESSED_SCALE);
  if (btnIndex != targetIndex) {
    StopFill();
    if (eng::Slider* s = slider.get()) s->set_value(0);
    return;
  }
  // If a wrong colour is down, the target's press starts nothing, and lifting the wrong one later
  // does not start it either. The target must be pressed again.
  if (WrongHeld() || fill_.IsRunning()) return;
  fill_ = StartTask(CFill());
}

void ParentGate::OnButtonReleased(int btnIndex) {
  if (btnIndex < 0 || btnIndex >= COLOR_COUNT) return;
  int& held = held_[static_cast<size_t>(btnIndex)];
  // The count may already be 0, for example when OnDisable cleared it while a finger was down.
  if (held > 0) --held;
  if (held == 0) SetButtonScale(btnIndex, 1);
  // Letting go of a wrong colour leaves the bar alone. Any release on the target resets it, even
  // if another finger still holds the target.
  if (btnIndex != targetIndex) return;
  StopFill();
  if (eng::Slider* s = slider.get()) s->set_value(0);
}

void ParentGate::StopFill() {
  if (fill_.IsRunning()) StopTask(fill_);
  fill_ = {};
}

eng::Task ParentGate::CFill() {
  // Starts counting from the next frame: the press frame's time was not held.
  co_await eng::NextFrame{};
  while (true) {
    eng::Slider* s = slider.get();
    if (!s) co_return;
    // Checked before adding, so success comes one frame after the bar fills, and a release handled
    // in between still cancels it.
    if (s->value() >= 1) {
      fill_ = {};  // ending by itself: Close must not stop this very task
      onSuccess.Invoke();
      Close();
      co_return;
    }
    // With PRESS_TIME 3, a frame of 0.1 s adds 1/30, so about 30 such frames fill the bar.
    s->set_value(s->value() + CHARGE_SPEED() * eng::Time::deltaTime());
    co_await eng::NextFrame{};
  }
}

void ParentGate::Close() {
  if (closed_) return;
  // Set before the handlers run, so a handler that calls Close again returns at once and onClosed
  // is raised once.
  closed_ = true;
  // Closed by its button in a frame the fill still runs: no success after it.
  StopFill();
  onClosed.Invoke();
  eng::Destroy(&gameObject());
}

void ParentGate::SetButtonScale(int btnIndex, float scale) {
  // The index is not checked here; callers pass only 0 to COLOR_COUNT - 1.
  if (eng::Button* button = btns[static_cast<size_t>(btnIndex)].get())
    button->transform().set_localScale({scale, scale, 1});
}

}  // namespace nautilo

/*
 * Turns pointer flags and interactability into one selection state and shows it as a tint on a
 * graphic or a scale factor on a transform. Pointer handlers set a flag and call RefreshState,
 * which stores a changed state in shownState_ and has ApplyState start a fade; Update polls the
 * state again and moves the fade forward. Both kinds of transition share fadeT_, where 1 means
 * that no fade is running. OnDisable returns tint and scale to neutral, and OnEnable applies the
 * current state at once.
 */
#include "eng/ui/selectable.h"

#include <cmath>

#include "eng/core/time.h"
#include "eng/scene/game_object.h"
#include "eng/ui/canvas_group.h"
#include "eng/ui/graphic.h"

namespace eng {

void Selectable::set_interactable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  if (isActiveAndEnabled()) {
    // An inactive object only records the flag; OnEnable works the state out again.
    shownState_ = currentSelectionState();
    ApplyState(false);
  }
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(transform()); }

Graphic* Selectable::targetGraphic() const { return targetGraphic_.get(); }
void Selectable::set_targetGraphic(Graphic* g) {
  // The old graphic would otherwise keep the tint of the last state, as nothing here touches it
  // after the swap.
  if (Graphic* old = targetGraphic_.get(); old && old != g) old->set_tint(Color::White());
  targetGraphic_ = g;
  // Set even for a null graphic, so that Awake does not replace an explicit choice with the
  // object's own Graphic.
  targetGraphicSet_ = true;
  if (isActiveAndEnabled()) ApplyState(true);
}

Transform* Selectable::scaleTarget() const {
  Transform* t = scaleTarget_.get();
  return t ? t : &transform();
}
void Selectable::set_scaleTarget(Transform* t) {
  // Must run before the swap: it takes the shown factor out of the old target and leaves scaleNow_
  // at 1 for the new one.
  SetScaleFactor(1);
  scaleTarget_ = t;
  if (isActiveAndEnabled()) ApplyState(true);
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The order is the priority. A held press shows as Normal while the pointer is outside and as
  // Pressed again when it returns.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Awake() {
  if (!targetGraphicSet_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  shownState_ = currentSelectionState();
  ApplyState(true);
}

void Selectable::OnDisable() {
  pointerDown_ = pointerInside_ = false;
  if (Graphic* g = targetGraphic_.get()) g->set_tint(Color::White());
  SetScaleFactor(1);
  tintFrom_ = tintTo_ = Color::White();
  scaleFrom_ = scaleTo_ = 1;
  fadeT_ = 1;
  shownState_ = SelectionState::Normal;
}

void Selectable::ApplyState(bool instant) {
  const SelectionState s = shownState_;
  if (transition == Transition::ColorTint) {
    Color c = s == SelectionState::Pressed       ? colors.pressedColor
              : s == SelectionState::Highlighted ? colors.highlightedColor
              : s == SelectionState::Disabled    ? colors.disabledColor
                                                 : colors.normalColor;
    c = {c.r * colors.colorMultiplier, c.g * colors.colorMultiplier, c.b * colors.colorMultiplier,
         c.a * colors.colorMultiplier};
    Graphic* g = targetGraphic_.get();
    // Starting from the tint on screen keeps a state change in mid-fade from jumping.
    tintFrom_ = g ? g->tint() : Color::White();
    tintTo_ = c;
    if (instant || colors.fadeDuration <= 0) {
      if (g) g->set_tint(c);
      fadeT_ = 1;
    } else {
      fadeT_ = 0;
    }
  } else if (transition == Transition::Scale) {
    const float f = s == SelectionState::Pressed       ? scales.pressedScale
                    : s == SelectionState::Highlighted ? scales.highlightedScale
                    : s == SelectionState::Disabled    ? scales.disabledScale
                                                       : scales.normalScale;
    scaleFrom_ = scaleNow_;
    scaleTo_ = f;
    if (instant || scales.duration <= 0) {
      SetScaleFactor(f);
      fadeT_ = 1;
    } else {
      fadeT_ = 0;
    }
  }
}

void Selectable::SetScaleFactor(float factor) {
  Transform* t = scaleTarget();
  if (!t || factor == scaleNow_) return;
  // Divide out the factor shown now, so scale changes made by others (a
  // tween, game code) while a state is shown are kept.
  const float now = std::fabs(scaleNow_) > 1e-6f ? scaleNow_ : 1.0f;
  const Vec3 s = t->localScale();
  // With a local scale of 3 and a shown factor of 1.5, going to factor 1 gives 3 / 1.5 * 1 = 2,
  // the scale without any state.
  t->set_localScale({s.x / now * factor, s.y / now * factor, s.z / now * factor});
  scaleNow_ = factor;
}

void Selectable::RefreshState() {
  const SelectionState s = currentSelectionState();
  if (s != shownState_) {
    shownState_ = s;
    ApplyState(false);
  }
}

void Selectable::Update() {
  // Polling catches changes that come with no pointer event, such as a CanvasGroup that stops
  // allowing interaction.
  RefreshState();
  if (fadeT_ >= 1) return;
  const float duration = transition == Transition::Scale ? scales.duration : colors.fadeDuration;
  fadeT_ = duration > 0 ? std::min(1.0f, fadeT_ + Time::unscaledDeltaTime() / duration) : 1.0f;
  if (transition == Transition::ColorTint) {
    if (Graphic* g = targetGraphic_.get()) g->set_tint(Color::Lerp(tintFrom_, tintTo_, fadeT_));
  } else if (transition == Transition::Scale) {
    SetScaleFactor(mathf::Lerp(scaleFrom_, scaleTo_, fadeT_));
  }
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  pointerDown_ = true;
  RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  pointerDown_ = false;
  RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  RefreshState();
}

}  // namespace eng

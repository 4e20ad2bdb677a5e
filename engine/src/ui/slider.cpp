/*
 * Keeps a value within a range and shows it through the anchors of a fill and a handle rect.
 * Setters and drags go through Set, which clamps, updates the rects and fires onValueChanged only
 * when the clamped value differs and notification is asked for. A drag runs from screen point to
 * local point to a 0..1 fraction to a value.
 */
#include "eng/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "eng/scene/game_object.h"
#include "eng/ui/rect_transform.h"

namespace eng {

float Slider::ClampValue(float v) const {
  // NaN compares unequal to itself, so Set would take it for a change each time. Either infinity
  // also becomes minValue_.
  if (!std::isfinite(v)) v = minValue_;
  // The limits are sorted because std::clamp needs low <= high; a range from 10 down to 0 works
  // too.
  v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
  if (wholeNumbers_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  const float clamped = ClampValue(v);
  if (clamped == value_) {
    // The same value can stand for another fraction after a limit moves: 5 is half of 0..10 but a
    // quarter of 0..20.
    UpdateVisuals();
    return;
  }
  value_ = clamped;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::set_value(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::set_minValue(float v) {
  minValue_ = v;
  Set(value_, true);
}
void Slider::set_maxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
}
void Slider::set_wholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
}
void Slider::set_direction(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (minValue_ == maxValue_) return 0;
  return mathf::InverseLerp(minValue_, maxValue_, value_);
}
void Slider::set_normalizedValue(float v) { set_value(mathf::Lerp(minValue_, maxValue_, mathf::Clamp01(v))); }

RectTransform* Slider::fillRect() const { return fillRect_.get(); }
void Slider::set_fillRect(RectTransform* r) {
  fillRect_ = r;
  UpdateVisuals();
}
RectTransform* Slider::handleRect() const { return handleRect_.get(); }
void Slider::set_handleRect(RectTransform* r) {
  handleRect_ = r;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int axis = horizontal() ? 0 : 1;
  if (RectTransform* fill = fillRect_.get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    // At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
    if (reversed()) (axis == 0 ? lo.x : lo.y) = 1 - n;
    else (axis == 0 ? hi.x : hi.y) = n;
    fill->set_anchorMin(lo);
    fill->set_anchorMax(hi);
  }
  if (RectTransform* handle = handleRect_.get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    const float at = reversed() ? 1 - n : n;
    if (axis == 0) lo.x = hi.x = at;
    else lo.y = hi.y = at;
    handle->set_anchorMin(lo);
    handle->set_anchorMax(hi);
  }
}

void Slider::UpdateDrag(const PointerEventData& data) {
  // The area the value maps onto: the fill's parent, else the handle's, else the slider.
  const RectTransform* area = nullptr;
  if (RectTransform* f = fillRect_.get()) area = dynamic_cast<const RectTransform*>(f->parent());
  if (!area)
    if (RectTransform* h = handleRect_.get()) area = dynamic_cast<const RectTransform*>(h->parent());
  if (!area) area = dynamic_cast<const RectTransform*>(&transform());
  if (!area) return;
  Vec2 local;
  if (!area->ScreenToLocal(data.position, local)) return;
  const Rect r = area->rect();
  // With r.x = -50 and a width of 200, local.x = 0 gives 50 / 200 = 0.25. An area without size
  // gives 0 instead of dividing by zero.
  const float t =
      horizontal() ? (r.width > 0 ? (local.x - r.x) / r.width : 0) : (r.height > 0 ? (local.y - r.y) / r.height : 0);
  const float n = mathf::Clamp01(reversed() ? 1 - t : t);
  set_normalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (data.button != PointerButton::Left || !IsInteractable()) return;
  UpdateDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
  if (data.button != PointerButton::Left || !IsInteractable()) return;
  UpdateDrag(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Assigned directly, not through Set, so enabling raises no onValueChanged.
  value_ = ClampValue(value_);
  UpdateVisuals();
}

}  // namespace eng

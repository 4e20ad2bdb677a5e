/*
 * Moves a content rect behind a view by drag, wheel, inertia or code. UpdateBounds measures both
 * boxes in the view's local space, and CalculateOffset tells how far the content must shift to
 * cover the view again. The pointer handlers move the content at once, while LateUpdate does the
 * spring-back and gliding, samples the drag speed and reports changes. The bounds are cached
 * fields, so they must be refreshed before CalculateOffset reads them.
 */
#include "eng/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "eng/core/time.h"
#include "eng/scene/game_object.h"
#include "eng/ui/rect_transform.h"

namespace eng {

namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Pull-back past an edge: grows more and more slowly with the overshoot.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  const float sign = overStretching < 0 ? -1.0f : 1.0f;
  // The result stays below viewSize however far the pull goes. An overshoot of 100 in a view of
  // 200 gives 1 - 1 / 1.275, about 0.216, so roughly 43 units.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// Critically damped spring towards target (the usual game smoothing).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when the smoothing time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

}  // namespace

RectTransform* ScrollRect::content() const { return content_.get(); }
void ScrollRect::set_content(RectTransform* r) { content_ = r; }
RectTransform* ScrollRect::viewport() const { return viewport_.get(); }
void ScrollRect::set_viewport(RectTransform* r) { viewport_ = r; }

const RectTransform* ScrollRect::viewRect() const {
  if (const RectTransform* v = viewport_.get()) return v;
  // Without a viewport the object's own rect is the view. This is null if the object has no
  // RectTransform.
  return dynamic_cast<const RectTransform*>(&transform());
}

void ScrollRect::UpdateBounds() const {
  const RectTransform* view = viewRect();
  const RectTransform* c = content_.get();
  if (!view) return;
  const Rect vr = view->rect();
  viewBounds_ = {{vr.xMin(), vr.yMin()}, {vr.xMax(), vr.yMax()}};
  if (!c) {
    contentBounds_ = {};
    return;
  }
  // Going through world corners takes in the content's scale and rotation. The result is the
  // upright box around the four points.
  Vec3 corners[4];
  c->GetWorldCorners(corners);
  Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec2 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  for (const Vec3& w : corners) {
    const Vec2 p = view->InverseTransformPoint(w).xy();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Content smaller than the view counts as view-sized, placed by its pivot,
  // so it cannot be dragged around inside the view.
  Vec2 size = hi - lo, centre = (lo + hi) * 0.5f;
  const Vec2 pivot = c->pivot();
  const Vec2 viewSize = viewBounds_.size();
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = At(viewSize, axis) - At(size, axis);
    if (excess > 0) {
      // Grows the box away from the pivot. With a view of 300, content of 100 and pivot y = 1, the
      // excess is 200, so the centre drops by 100 and the top edge stays where it was.
      At(centre, axis) -= excess * (At(pivot, axis) - 0.5f);
      At(size, axis) = At(viewSize, axis);
    }
  }
  contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the shift that would close any gap between content and view after moving the content by
// delta. For a view of 0 to 100, content at 10 to 210 gives -10, and content at -150 to 50 gives
// +50. Content is at least view-sized by now, so a real gap can open on one side only.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset{};
  if (movementType == MovementType::Unrestricted) return offset;
  Vec2 lo = contentBounds_.min, hi = contentBounds_.max;
  const bool axes[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    if (!axes[axis]) continue;
    At(lo, axis) += At(delta, axis);
    At(hi, axis) += At(delta, axis);
    const float maxOffset = At(viewBounds_.max, axis) - At(hi, axis);
    const float minOffset = At(viewBounds_.min, axis) - At(lo, axis);
    // The small tolerance stops rounding noise from counting as a gap and keeping the spring
    // awake.
    if (minOffset < -0.001f) At(offset, axis) = minOffset;
    else if (maxOffset > 0.001f) At(offset, axis) = maxOffset;
  }
  return offset;
}

Vec2 ScrollRect::contentPosition() const {
  const RectTransform* c = content_.get();
  return c ? c->anchoredPosition() : Vec2{};
}

void ScrollRect::SetContentPosition(Vec2 p) {
  RectTransform* c = content_.get();
  if (!c) return;
  const Vec2 cur = c->anchoredPosition();
  // A disabled axis keeps its present value, whatever the caller worked out.
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (p != cur) {
    c->set_anchoredPosition(p);
    // LateUpdate compares the bounds right after moving, so they must match the new position.
    UpdateBounds();
  }
}

float ScrollRect::NormalizedOnAxis(int axis) const {
  UpdateBounds();
  const float contentSize = At(contentBounds_.size(), axis), viewSize = At(viewBounds_.size(), axis);
  // With nothing hidden the division below would be by zero or nearly so, hence a plain 0 or 1.
  if (contentSize <= viewSize + 1e-4f) return At(viewBounds_.min, axis) > At(contentBounds_.min, axis) ? 1.0f : 0.0f;
  // 0 means the lower edges meet and 1 the upper ones. A view of 0 to 100 over content from -150
  // to 150 gives 150 / 200 = 0.75.
  return (At(viewBounds_.min, axis) - At(contentBounds_.min, axis)) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedOnAxis(float v, int axis) {
  RectTransform* c = content_.get();
  if (!c) return;
  UpdateBounds();
  const float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
  // The inverse of NormalizedOnAxis: 0.75 with 200 hidden puts the content's lower edge at -150. v
  // is not clamped, and the horizontal and vertical switches are not consulted, so code can also
  // move an axis that dragging cannot.
  const float minPosition = At(viewBounds_.min, axis) - v * hidden;
  Vec2 anchored = c->anchoredPosition();
  const float target = At(anchored, axis) + minPosition - At(contentBounds_.min, axis);
  if (std::fabs(At(anchored, axis) - target) > 0.01f) {
    At(anchored, axis) = target;
    c->set_anchoredPosition(anchored);
    // Drops leftover speed, which would otherwise carry the content off the requested place.
    At(velocity_, axis) = 0;
    UpdateBounds();
  }
}

Vec2 ScrollRect::normalizedPosition() const { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }
void ScrollRect::set_normalizedPosition(Vec2 v) {
  SetNormalizedOnAxis(v.x, 0);
  SetNormalizedOnAxis(v.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
void ScrollRect::set_horizontalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedOnAxis(1); }
void ScrollRect::set_verticalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 1); }

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  // Ends a glide: with no velocity, LateUpdate leaves content that is within bounds where it is.
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (data.button != PointerButton::Left || !content_.get()) return;
  const RectTransform* view = viewRect();
  if (!view || !view->ScreenToLocal(data.position, pointerStartLocal_)) return;
  UpdateBounds();
  // Pointer and content starts are kept as a pair, and OnDrag measures from them each time.
  contentStartPosition_ = content_->anchoredPosition();
  dragging_ = true;
  onBeginDrag.Invoke(data);
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || data.button != PointerButton::Left || !content_.get()) return;
  const RectTransform* view = viewRect();
  Vec2 local;
  if (!view || !view->ScreenToLocal(data.position, local)) return;
  UpdateBounds();
  // Computed from the drag's start and not added up per event, so corrections at the edges do not
  // pile up and the content stays in step with the pointer.
  Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
  const Vec2 offset = CalculateOffset(position - content_->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    // Adding the offset put the content exactly on the edge. Subtracting the damped amount lets it
    // out again, by less than the pointer moved.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
  }
  SetContentPosition(position);
  onDrag.Invoke(data);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button != PointerButton::Left || !dragging_) return;
  dragging_ = false;
  onEndDrag.Invoke(data);
}

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!content_.get()) return;
  UpdateBounds();
  Vec2 delta = data.scrollDelta;
  delta.y = -delta.y;  // wheel up scrolls the content down
  // With one axis enabled, the stronger wheel direction drives it, so a sideways wheel still
  // scrolls a vertical list.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vec2 position = content_->anchoredPosition() + delta * scrollSensitivity;
  // Only Clamped is held at the edge here. Elastic may overshoot and is pulled back in LateUpdate.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content_->anchoredPosition());
  SetContentPosition(position);
  scrolling_ = true;
}

void ScrollRect::UpdatePrevData() {
  prevPosition_ = contentPosition();
  prevViewBounds_ = viewBounds_;
  prevContentBounds_ = contentBounds_;
  hasPrev_ = true;
}

void ScrollRect::OnEnable() {
  UpdateBounds();
  // Sets the baseline, so that enabling alone does not count as a change in the next LateUpdate.
  UpdatePrevData();
}

void ScrollRect::OnDisable() {
  // Ends the drag without firing onEndDrag, and a later OnEndDrag returns early.
  dragging_ = false;
  scrolling_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.get();
  if (!c) return;
  UpdateBounds();
  // Unscaled time keeps scrolling alive while game time is slowed or paused.
  const float dt = Time::unscaledDeltaTime();
  // A zero delta asks for the overshoot at the present position.
  const Vec2 offset = CalculateOffset({});
  if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
    Vec2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        float speed = At(velocity_, axis);
        // Wheel input in this frame triples the smoothing time, so the spring does not fight the
        // wheel.
        const float smooth = scrolling_ ? elasticity * 3 : elasticity;
        At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, smooth, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(velocity_, axis) = speed;
      } else if (inertia) {
        // decelerationRate is the share of speed left after one second, whatever the frame rate:
        // at 0.135, a speed of 1000 falls to 135.
        At(velocity_, axis) *= std::pow(decelerationRate, dt);
        // Decay alone never quite reaches zero, so speeds below one unit per second are cut off.
        if (std::fabs(At(velocity_, axis)) < 1) At(velocity_, axis) = 0;
        At(position, axis) += At(velocity_, axis) * dt;
      } else {
        At(velocity_, axis) = 0;
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    // Samples the drag speed for the glide after release. It must run before UpdatePrevData, which
    // would make the difference zero.
    const Vec2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
    // Blends over several frames to smooth jitter: a frame of 0.02 s takes in 20 percent of the
    // new speed, and 0.1 s or more takes all of it.
    velocity_ = Vec2::Lerp(velocity_, newVelocity, std::min(1.0f, dt * 10));
  }
  if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
      c->anchoredPosition() != prevPosition_) {
    // The snapshot is taken before the event, so a listener that moves the content causes another
    // report in the next frame.
    UpdatePrevData();
    onValueChanged.Invoke(normalizedPosition());
  }
  // The wheel flag holds for one LateUpdate, and OnScroll sets it again with each event.
  scrolling_ = false;
}

}  // namespace eng

#pragma once
// ScrollRect: a scroll view. Dragging moves `content` (a RectTransform below
// `viewport`, which defaults to the scroll rect's own rect) along the
// enabled axes, following the pointer one to one from where the drag began
// (past the drag threshold, so it does not jump at the start). After release:
//   inertia on:  the content keeps the drag's velocity, which decays by
//                decelerationRate per second (0.135: to 13.5 % in a second)
//                and stops below 1 unit per second;
//   inertia off: it stays where it was left.
// Movement types: Unrestricted (no bounds), Elastic (may be pulled past the
// edges with growing resistance and springs back in `elasticity` seconds),
// Clamped (never past the edges). Time is real time, so paused games scroll.
// Notices: onBeginDrag / onDrag / onEndDrag with the pointer's data, and
// onValueChanged(normalizedPosition) after any frame the content moved.
// Main thread only.
#include "eng/event/event.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"
#include "eng/ui/event_handlers.h"

namespace eng {

class RectTransform;

// What an instance of a template inherits (eng/scene/settings.h).
struct ScrollRectSettings {
  enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  // Units per wheel step.
  float scrollSensitivity = 1;
};

class ScrollRect : public WithSettings<Component, ScrollRectSettings>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
  Event<Vec2> onValueChanged{"ScrollRect.onValueChanged"};
  Event<PointerEventData&> onBeginDrag{"ScrollRect.onBeginDrag"};
  Event<PointerEventData&> onDrag{"ScrollRect.onDrag"};
  Event<PointerEventData&> onEndDrag{"ScrollRect.onEndDrag"};

  RectTransform* content() const;
  void set_content(RectTransform* r);
  // The visible area; default (nullptr) the scroll rect's own rect.
  RectTransform* viewport() const;
  void set_viewport(RectTransform* r);

  Vec2 velocity() const { return velocity_; }
  void set_velocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  // 0 = left/bottom edge of the content at the view's edge, 1 = right/top.
  Vec2 normalizedPosition() const;
  void set_normalizedPosition(Vec2 v);
  float horizontalNormalizedPosition() const;
  void set_horizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const;
  void set_verticalNormalizedPosition(float v);

  // The content's anchored position, with the axes this view moves.
  Vec2 contentPosition() const;
  void SetContentPosition(Vec2 position);

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

private:
  struct Box {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
    bool operator==(const Box&) const = default;
  };
  const RectTransform* viewRect() const;
  void UpdateBounds() const;
  Vec2 CalculateOffset(Vec2 delta) const;
  float NormalizedOnAxis(int axis) const;
  void SetNormalizedOnAxis(float v, int axis);
  void UpdatePrevData();

  Handle<RectTransform> content_, viewport_;
  Vec2 velocity_{};
  bool dragging_ = false;
  bool scrolling_ = false;
  Vec2 pointerStartLocal_{}, contentStartPosition_{};
  mutable Box viewBounds_{}, contentBounds_{};
  Box prevViewBounds_{}, prevContentBounds_{};
  Vec2 prevPosition_{};
  bool hasPrev_ = false;
};

}  // namespace eng

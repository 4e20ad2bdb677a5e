#pragma once
// Slider: a value between minValue and maxValue, shown by a fill rect (its
// anchors span the filled part of its parent) and an optional handle, and
// set by pressing or dragging along it while interactable. Values are always
// clamped to the range (either order of min and max), and rounded when
// wholeNumbers is on. onValueChanged runs when the value really changes.
// Main thread only.
#include "eng/event/event.h"
#include "eng/scene/settings.h"
#include "eng/ui/selectable.h"

namespace eng {

class RectTransform;

// What an instance of a template inherits (eng/scene/settings.h).
struct SliderSettings {
  enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

protected:
  float minValue_ = 0, maxValue_ = 1, value_ = 0;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
};

class Slider : public WithSettings<Selectable, SliderSettings>,
               public IDragHandler,
               public IInitializePotentialDragHandler {
public:
  Event<float> onValueChanged{"Slider.onValueChanged"};

  float minValue() const { return minValue_; }
  void set_minValue(float v);
  float maxValue() const { return maxValue_; }
  void set_maxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void set_wholeNumbers(bool v);
  Direction direction() const { return direction_; }
  void set_direction(Direction d);

  float value() const { return value_; }
  void set_value(float v);
  void SetValueWithoutNotify(float v);
  // 0..1 along the range.
  float normalizedValue() const;
  void set_normalizedValue(float v);

  RectTransform* fillRect() const;
  void set_fillRect(RectTransform* r);
  RectTransform* handleRect() const;
  void set_handleRect(RectTransform* r);

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;

protected:
  void OnEnable() override;

private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& data);
  bool horizontal() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft; }
  bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

  Handle<RectTransform> fillRect_, handleRect_;
};

}  // namespace eng

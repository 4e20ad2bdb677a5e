#pragma once
// LoopScrollView: the lobby's endless chapter carousel, on the object of a
// horizontal UI scroll view. The items sit in one row, itemDistance apart,
// under the scroll view's content; the row wraps, so a swipe never reaches
// an end. While a finger drags, the item nearest the middle becomes the
// centre item (centerIndex, kept for the whole run so the lobby shows the
// last centred chapter again); when the finger lifts, the row slides to
// that item and stops exactly on it. The centre item grows, rises and
// brightens towards its centre values, the others shrink and tint towards
// the side values, and every change of centre plays "eff_main".
//
// A press on the row while it is still sliding catches it: the item nearest
// the middle, the one the child sees centred, becomes the centre item at
// once, so a tap landing then never opens a chapter the child did not see
// in the middle.
//
// The lobby calls InitScrollItem on its first frame, and taps are the
// items' own buttons. Game time for the slide and the growth (the scroll
// view itself drags on real time). Main thread only.
#include <vector>

#include "eng/core/math.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/ui/event_handlers.h"
#include "game/core/loop_scroll_item.h"
#include "game/core/run_long.h"

namespace eng {
class RectTransform;
class ScrollRect;
}  // namespace eng

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct LoopScrollViewSettings {
  int itemDistance = 100;
  // Items 0 .. rightLimitCount-1 start on the right; the rest wrap to the left.
  int rightLimitCount = 3;
  // Units per second.
  float snapSpeed = 300;
  // Per-second step of scale and tint.
  float changeScaleSpeed = 10;
  // Units per second of the height change.
  float changePositionSpeed = 300;
  float centerY = 0;
  float sideY = 0;
  eng::Color centerTint = eng::Color::White();
  eng::Color sideTint = eng::Color::White();
};

class LoopScrollView : public eng::WithSettings<eng::Component, LoopScrollViewSettings>,
                       public eng::IInitializePotentialDragHandler {
public:
  static constexpr float MARGIN_OF_ERROR = 2.0f;

  // The centre item's index, for the whole run.
  static inline RunLong<int> centerIndex{0};

  eng::Handle<eng::ScrollRect> scrollRect;
  // In carousel order.
  std::vector<eng::Handle<LoopScrollItem>> items;

  // Derived by InitScrollItem.
  float rightLimitDistance = 0;
  float leftLimitDistance = 0;
  float distanceForLoop = 0;
  bool draging = false;

  // Lays the row out around centerIndex (the lobby's first frame).
  void InitScrollItem();
  // Moves items that left the window around the middle to the other end.
  void UpdateOffsetForLoop();
  // The scroll view's notices (subscribed while enabled).
  void OnBeginDrag(eng::PointerEventData& data);
  void OnEndDrag(eng::PointerEventData& data);
  void OnScrolling(eng::Vec2 value);
  // A press on the row (the event system's potential-drag notice).
  void OnInitializePotentialDrag(eng::PointerEventData& data) override;

  // Where the content must stand for the centre item to be in the middle.
  float TargetX() const;
  // The content sits on TargetX (the row is not sliding).
  bool IsSettled() const;

protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  eng::RectTransform* Content() const;
  LoopScrollItem* CenterItem() const;
  // The index of the item nearest the middle (earlier items win ties).
  int NearestIndex() const;
  void ApplyItemState(LoopScrollItem& item, bool center, float dt) const;
  // Listens to the scroll view once it is wired and this is enabled.
  void Subscribe();
  void Unsubscribe();

  int _prevCenterIndex = 0;
  eng::Handle<eng::ScrollRect> subscribed_;
};

}  // namespace nautilo

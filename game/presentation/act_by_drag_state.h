#pragma once
// ActByDragState: the state reactions of a DragItem (game/input/drag_item.h),
// each one look of a drag: the sorting order, the sprite, the pose. The item
// builds them on its first frame and runs them, in order, on every state it
// is given.
//
//   state         order         sprite         transform
//   Normal        origin order  origin sprite  nothing
//   Drag          drag order    drag sprite    record origin, to drag pose
//   DragComplete  origin order  none shown     stop a glide under way
//   DragFail      unchanged     none shown     glide to origin, then Normal
//
// Every tween lasts 0.1 s with the default easing. The order and sprite
// reactions read the SortingGroup / SpriteRenderer on the item's own object
// at each change and do nothing without one.
//
// Plain objects owned by their item; they hold it by handle. Main thread only.
#include <memory>
#include <vector>

#include "eng/render/sprite.h"
#include "eng/scene/object.h"
#include "eng/tween/tween_handle.h"
#include "game/input/drag_item.h"

namespace nautilo {

class Timer;

class ActByDragState {
public:
  explicit ActByDragState(DragItem* item) : item(item) {}
  virtual ~ActByDragState() = default;

  eng::Handle<DragItem> item;

  virtual void Action(DragItem::EDragState state) = 0;
  // Stops whatever this reaction still has running (nothing by default).
  virtual void Stop() {}
};

class ChangeDragItemOrderByState : public ActByDragState {
public:
  ChangeDragItemOrderByState(DragItem* item, int originOrder, int dragOrder)
      : ActByDragState(item), originOrder(originOrder), dragOrder(dragOrder) {}

  int originOrder;
  int dragOrder;

  void Action(DragItem::EDragState state) override;
};

class ChangeDragItemSpriteByState : public ActByDragState {
public:
  ChangeDragItemSpriteByState(DragItem* item, std::shared_ptr<eng::Sprite> originSpr,
                              std::shared_ptr<eng::Sprite> dragSpr)
      : ActByDragState(item), originSprite(std::move(originSpr)), dragSprite(std::move(dragSpr)) {}

  std::shared_ptr<eng::Sprite> originSprite;
  std::shared_ptr<eng::Sprite> dragSprite;

  void Action(DragItem::EDragState state) override;
};

class ChangeDragItemTransformByState : public ActByDragState {
public:
  // Seconds of every pose tween and of the snap-back timer.
  static constexpr float DURATION = 0.1f;

  ChangeDragItemTransformByState(DragItem* item, const TransformData& dragData)
      : ActByDragState(item), dragTransform(dragData) {}

  // The pose at the last pick-up (world position and rotation, local scale).
  TransformData originTransform;
  TransformData dragTransform;

  void Action(DragItem::EDragState state) override;
  // Kills the pose tweens and stops the snap-back timer.
  void Stop() override;

private:
  void StartSnapBackTimer(DragItem& target);

  std::vector<eng::TweenHandle> _tweens;
  // One timer per item, made at its first failed drop and reused.
  eng::Handle<Timer> _timer;
};

}  // namespace nautilo

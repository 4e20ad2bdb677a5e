#pragma once
// DragItem: the object half of the drag framework. Holds one draggable
// item's state (Normal, Drag, DragComplete, DragFail) and, on every change,
// runs its state reactions (ActByDragState, game/presentation): the sorting
// order while dragged, the sprite while dragged, the drag pose and the
// 0.1 s snap-back to the pick-up point after a failed drop, which ends in
// Normal.
//
// Not input: DragController carries the collider; DragGame (or the game
// itself) sets the state. An item without changeTransform never rests in
// DragComplete or DragFail: it goes on to Normal at once.
//
// The reactions are built on the item's first frame from the settings at
// that moment (the pick-up order and sprite are read then). An item picked
// up again while it still glides back must have the glide stopped
// (CancelSnapBack), or the leftover tween and timer pull it from the finger
// and reset it. Main thread only.
#include <memory>
#include <vector>

#include "eng/core/math.h"
#include "eng/event/event.h"
#include "eng/physics/physics.h"
#include "eng/render/sprite.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"

namespace nautilo {

class ActByDragState;

// A pose: world position and rotation, local scale.
struct TransformData {
  eng::Vec3 position{0, 0, 0};
  eng::Quat rotation = eng::Quat::Identity();
  eng::Vec3 scale{1, 1, 1};
};

// What an instance of a template inherits (eng/scene/settings.h).
struct DragItemSettings {
  // Raise the sorting order (of the SortingGroup on this object) while dragged.
  bool changeSortingOrder = true;
  // Show dragSprite (on this object's SpriteRenderer) while dragged.
  bool changeSprite = false;
  // Take the drag pose while dragged; glide back after a failed drop.
  bool changeTransform = true;
  int dragOrder = 1;
  std::shared_ptr<eng::Sprite> dragSprite;
  // Its rotation and scale are the drag pose; its position is not used.
  TransformData dragTransformData;
};

class DragItem : public eng::WithSettings<eng::Component, DragItemSettings> {
public:
  enum class EDragState { Normal = 0, Drag = 1, DragComplete = 2, DragFail = 3 };

  DragItem();
  ~DragItem() override;

  EDragState DragState() const { return _dragState; }
  // Raised with each state the item takes.
  eng::Event<EDragState> stateChanged{"DragItem.stateChanged"};

  // The collider on this object, looked up on first use.
  eng::Collider2D* ClickRange();
  // The state reactions, in order: order, sprite, transform.
  const std::vector<std::unique_ptr<ActByDragState>>& changesByState() const { return _changesByState; }

  // Runs every reaction for `state`, then takes it (or goes on to Normal, see above).
  void SetDragState(EDragState state);
  // Stops a snap-back under way (its tweens and its timer); the item keeps
  // its state and its place. For an item picked up again mid-glide.
  void CancelSnapBack();


protected:
  void Start() override;

private:
  EDragState _dragState = EDragState::Normal;
  eng::Handle<eng::Collider2D> _clickRange;
  std::vector<std::unique_ptr<ActByDragState>> _changesByState;
};

}  // namespace nautilo

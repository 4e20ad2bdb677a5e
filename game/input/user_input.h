#pragma once
// UserInput: makes its object touchable. While enabled it is registered with
// UserInputController, which hands it the presses that land inside the
// bounding box of its collider (UI first, then top-down, see
// docs/game/input.md) and later the release of every pointer that pressed
// it, wherever that pointer is by then.
//
// Not a hit shape: a point inside the collider's axis-aligned box counts,
// even outside a circle or a rotated box. Not a gesture recogniser: it sees
// press and release only (taps and drags: InputController).
//
// PressedPointers is not cleared when the input is disabled: a pointer that
// pressed it before is released normally if the input is enabled again when
// that release arrives. Main thread only.
#include <memory>
#include <vector>

#include "eng/event/event.h"
#include "eng/physics/physics.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "game/input/pointer_info.h"

namespace nautilo {

class UserInput;

struct UserInputEventData {
  eng::Handle<UserInput> userInput;
  // None for the action events of UserInput_Continuous.
  std::shared_ptr<PointerActionInfo> pointer;
};

// What an instance of a template inherits (eng/scene/settings.h).
struct UserInputSettings {
  // A press delivered here goes no further down (serialized setting).
  bool isBlock = false;
};

class UserInput : public eng::WithSettings<eng::Component, UserInputSettings> {
public:
  UserInput() { wantsUpdates_ = false; }

  eng::Event<const UserInputEventData&> onPressed{"UserInput.onPressed"};
  eng::Event<const UserInputEventData&> onReleased{"UserInput.onReleased"};

  // Pointers pressing this object now, in press order.
  std::vector<std::shared_ptr<PointerActionInfo>> PressedPointers;
  bool IsPressed() const { return !PressedPointers.empty(); }
  // The collider on this object, found on creation; its box is the hit area.
  eng::Handle<eng::Collider2D> targetCollider;

  // The point (depth ignored by 2D boxes) lies in the collider's world box.
  // False without a collider.
  bool CheckIsPointInBounds(eng::Vec3 point);
  bool HoldsPointer(const PointerActionInfo& pointer) const;

  // Appends the pointer, then raises onPressed.
  virtual void Press(PointerActionInfo& pointer);
  // Removes the pointer's first entry, then raises onReleased.
  virtual void Release(PointerActionInfo& pointer);
  // Priority, negative when this one comes first: an object with a
  // VisualBounds first, then the higher sorting layer rank, then the higher
  // order of the SortingGroup on the object itself (0 without one).
  virtual int CompareTo(const UserInput& other) const;

protected:
  // Overrides call the base first.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace nautilo

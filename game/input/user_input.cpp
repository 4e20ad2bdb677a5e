/*
 * Keeps a touchable object registered with the controller while it is enabled, and records which
 * pointers are pressing it. The controller asks CheckIsPointInBounds before it calls Press and
 * HoldsPointer before it calls Release, so PressedPointers decides who hears a release. CompareTo
 * gives the order in which the controller offers a press.
 */
#include "game/input/user_input.h"

#include <algorithm>

#include "eng/scene/game_object.h"
#include "game/core/util.h"
#include "game/core/visual_bounds.h"
#include "game/input/user_input_controller.h"

namespace nautilo {

void UserInput::Awake() { targetCollider = GetComponent<eng::Collider2D>(); }

void UserInput::OnEnable() { UserInputController::Instance()->AddUserInput(this); }

void UserInput::OnDisable() {
  // At shutdown the controller may be gone already; never make one here.
  if (UserInputController* c = Singleton<UserInputController>::Instance()) c->RemoveUserInput(this);
}

bool UserInput::CheckIsPointInBounds(eng::Vec3 point) {
  // A builder may add the collider after this component.
  if (!targetCollider) targetCollider = GetComponent<eng::Collider2D>();
  const eng::Collider2D* c = targetCollider.get();
  return c && c->bounds().Contains2D(point.xy());
}

bool UserInput::HoldsPointer(const PointerActionInfo& pointer) const {
  return std::any_of(PressedPointers.begin(), PressedPointers.end(),
                     [&](const auto& p) { return p.get() == &pointer; });
}

void UserInput::Press(PointerActionInfo& pointer) {
  std::shared_ptr<PointerActionInfo> p = pointer.shared();
  // Recorded before the event is raised, so handlers already see IsPressed() as true.
  PressedPointers.push_back(p);
  onPressed.Invoke(UserInputEventData{this, std::move(p)});
}

void UserInput::Release(PointerActionInfo& pointer) {
  auto it =
      std::find_if(PressedPointers.begin(), PressedPointers.end(), [&](const auto& p) { return p.get() == &pointer; });
  // A pointer that is not in the list removes nothing, yet onReleased is still raised.
  if (it != PressedPointers.end()) PressedPointers.erase(it);
  onReleased.Invoke(UserInputEventData{this, pointer.shared()});
}

int UserInput::CompareTo(const UserInput& other) const {
  const bool mine = GetComponent<VisualBounds>() != nullptr;
  const bool theirs = other.GetComponent<VisualBounds>() != nullptr;
  if (mine != theirs) return mine ? -1 : 1;
  const Util::SortingRank a = Util::GetSortingRank(gameObject());
  const Util::SortingRank b = Util::GetSortingRank(other.gameObject());
  // The higher rank comes first: layer 3 against layer 1 gives 1 - 3 = -2. The order counts only
  // within equal layers.
  if (a.layer != b.layer) return b.layer - a.layer;
  return b.order - a.order;
}

}  // namespace nautilo

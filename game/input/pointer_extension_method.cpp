/*
 * Links pointer records to the scene and the UI: WrapPointer adds a camera ray and a world point,
 * which the collider lookup then builds on, while the over-UI test needs only the id that the
 * record's type decides.
 */
#include "game/input/pointer_extension_method.h"

#include <vector>

#include "eng/core/error.h"
#include "eng/render/camera.h"
#include "eng/ui/event_system.h"
#include "game/core/util.h"

namespace nautilo {

UIPointer PointerExtensionMethod::WrapPointer(PointerInfo& pointerInfo) {
  UIPointer out;
  out.pointer = pointerInfo.weak_from_this().lock();  // empty for a record not held by a shared_ptr
  const eng::Vec3 screen(pointerInfo.currentPosition, 0);
  if (eng::Camera* cam = eng::Camera::main()) {
    out.ray = cam->ScreenPointToRay(screen);
    out.worldPosition = cam->ScreenToWorldPoint(screen).xy();
  } else {
    out.ray.origin = screen;
    out.worldPosition = screen.xy();
  }
  return out;
}

int PointerExtensionMethod::UIPointerId(const PointerInfo* pointerInfo) {
  if (dynamic_cast<const MouseCursorInfo*>(pointerInfo)) return -1;
  // Button 0 gives -1, the same id as the cursor; button 1 gives -2 and button 2 gives -3.
  // InputController uses the same formula at a press.
  if (auto* button = dynamic_cast<const MouseButtonInfo*>(pointerInfo)) return -1 - button->mouseButtonId;
  if (auto* touch = dynamic_cast<const TouchInfo*>(pointerInfo)) return touch->touchId;
  throw eng::ArgumentError("Passed pointerInfo is not a TouchInfo or MouseCursorInfo (parameter 'pointerInfo')");
}

bool PointerExtensionMethod::IsOverUI(const PointerInfo* pointerInfo) {
  return eng::EventSystem::IsPointerOverUI(UIPointerId(pointerInfo));
}

eng::Collider2D* PointerExtensionMethod::GetTopColliderOrNull(const UIPointer& pointer) {
  std::vector<eng::Collider2D*> colliders;
  // Hit order is kept, since Util::GetTopCollider settles ties in favour of the earlier collider.
  for (const eng::RaycastHit2D& hit : pointer.RaycastHits()) colliders.push_back(hit.collider);
  return Util::GetTopCollider(colliders, eng::Vec3(pointer.worldPosition, 0));
}

}  // namespace nautilo

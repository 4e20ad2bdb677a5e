/*
 * Runs the stored camera ray as a 2D physics query.
 */
#include "game/input/ui_pointer.h"

namespace nautilo {

std::vector<eng::RaycastHit2D> UIPointer::RaycastHits() const {
  return eng::Physics2D::RaycastAll(ray.origin.xy(), ray.direction.xy());
}

}  // namespace nautilo

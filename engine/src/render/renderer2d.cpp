/*
 * Supplies bounds and camera filtering for 2D renderers; one without world bounds gets a zero-size
 * box at its position.
 */
#include "eng/render/renderer2d.h"

#include "eng/render/camera.h"
#include "eng/scene/game_object.h"

namespace eng {

Bounds Renderer2D::bounds() const {
  Bounds b;
  if (GetWorldBounds(b)) return b;
  return Bounds(transform().position(), Vec3{});
}

bool Renderer2D::DrawsInCamera(const Camera& camera) const {
  int layer = gameObject().layer;
  // Such a layer has no bit in the mask, so the renderer is not filtered.
  if (layer < 0 || layer > 31) return true;
  return (camera.cullingMask >> layer) & 1u;
}

}  // namespace eng

/*
 * Places a sprite in the world through its object's transform, both for drawing and for its
 * bounds. Without a sprite, nothing is drawn and no bounds are given.
 */
#include "eng/render/sprite_renderer.h"

#include "eng/scene/game_object.h"

namespace eng {

bool SpriteRenderer::GetWorldBounds(Bounds& out) const {
  if (!sprite_) return false;
  Bounds local = sprite_->bounds();
  Vec3 mn = local.min(), mx = local.max();
  // Flipping mirrors around the pivot, so the edges swap and change sign: -0.25 to 0.75 becomes
  // -0.75 to 0.25.
  if (flipX) {
    float t = -mn.x;
    mn.x = -mx.x;
    mx.x = t;
  }
  if (flipY) {
    float t = -mn.y;
    mn.y = -mx.y;
    mx.y = t;
  }
  Mat4 m = transform().localToWorldMatrix();
  Vec3 corners[4] = {{mn.x, mn.y, 0}, {mx.x, mn.y, 0}, {mx.x, mx.y, 0}, {mn.x, mx.y, 0}};
  Vec3 first = m.MultiplyPoint(corners[0]);
  // Starts at a real corner, not the origin, which might lie outside the sprite. All four corners
  // are needed because the transform may rotate.
  Bounds b(first, Vec3{});
  for (int i = 1; i < 4; ++i) b.Encapsulate(m.MultiplyPoint(corners[i]));
  out = b;
  return true;
}

void SpriteRenderer::Draw(DrawList& list, const Camera* /*camera*/) {
  if (!sprite_) return;
  list.AddSprite(*sprite_, Affine2::FromMat4(transform().localToWorldMatrix()), color_, flipX, flipY, blend);
}

}  // namespace eng

/*
 * Gives UI elements a cached link to their rect, a box hit test, the final colour and a path that
 * carries a quad from local space to the render target.
 */
#include "eng/ui/graphic.h"

#include <cmath>

#include "eng/scene/game_object.h"
#include "eng/ui/canvas.h"
#include "eng/ui/rect_transform.h"

namespace eng {

RectTransform* Graphic::rectTransform() const {
  // The flag is separate from the pointer so that a failed cast is remembered too and not retried
  // on each call.
  if (!rectLooked_) {
    rect_ = dynamic_cast<RectTransform*>(&transform());
    rectLooked_ = true;
  }
  return rect_;
}

Canvas* Graphic::canvas() const {
  RectTransform* rt = rectTransform();
  return rt ? rt->canvas() : nullptr;
}

bool Graphic::HitTestLocal(Vec2 local) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return false;
  const Rect r = rt->rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Color Graphic::VertexColor(const UiDrawContext& ctx) const {
  Color c = color_ * tint_;
  c.a *= ctx.alpha;
  return c;
}

void Graphic::AddLocalQuad(UiDrawContext& ctx, const Texture* texture, const Vec2 (&local)[4], const Vec2 (&uv)[4],
                           Color color, bool snap) const {
  const Affine2 localToTree = Affine2::FromMat4(transform().localToWorldMatrix());
  const Affine2 toTarget = (ctx.overlay ? ctx.list.screenToTarget() : ctx.list.worldToTarget()) * localToTree;
  DrawVertex v[4];
  const Color32 c = Color32::From(color);
  for (int i = 0; i < 4; ++i) v[i] = {toTarget.Apply(local[i]), c, uv[i]};
  if (snap) {
    // Top-left corner on a whole pixel: sampling then hits texel centres.
    const Vec2 tl = v[3].position;
    // All four corners get the same shift, so the quad keeps its size: a top-left of (10.3, 4.6)
    // moves everything by (-0.3, 0.4) to land on (10, 5).
    const Vec2 d{std::round(tl.x) - tl.x, std::round(tl.y) - tl.y};
    for (auto& vert : v) vert.position += d;
  }
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  ctx.list.AddTriangles(texture, v, kIndices);
}

}  // namespace eng

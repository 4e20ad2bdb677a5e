/*
 * Draws a sprite, or a plain coloured box when none is set, inside the element's rect. Geometry
 * turns the rect, the aspect setting and the fill amount into one quad with matching uvs. Drawing,
 * drawnRect and the alpha hit test all start from that quad, so what is clicked agrees with what
 * is seen.
 */
#include "eng/ui/image.h"

#include <algorithm>

#include "eng/render/texture.h"
#include "eng/scene/game_object.h"
#include "eng/ui/canvas.h"
#include "eng/ui/canvas_scaler.h"
#include "eng/ui/rect_transform.h"

namespace eng {

void Image::set_fillAmount(float v) { fillAmount_ = mathf::Clamp01(v); }

// Converts sprite pixels to canvas units: a sprite 64 pixels wide at 50 pixels per unit, with a
// reference of 100, comes out 128 wide.
Vec2 Image::nativeSize() const {
  if (!sprite_) return {};
  float refPpu = 100;
  if (Canvas* c = canvas())
    if (const auto* scaler = c->rootCanvas()->GetComponent<CanvasScaler>()) refPpu = scaler->referencePixelsPerUnit;
  const float ppu = sprite_->pixelsPerUnit() > 0 ? sprite_->pixelsPerUnit() : 100;
  const Rect& r = sprite_->rect();
  return {r.width * refPpu / ppu, r.height * refPpu / ppu};
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite_) return;
  // With both anchors equal the parent adds nothing to the size, so sizeDelta alone is the full
  // size.
  rt->set_anchorMax(rt->anchorMin());
  rt->set_sizeDelta(nativeSize());
}

bool Image::Geometry(Rect& q, Vec2 (&uv)[4]) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return false;
  q = rt->rect();
  // uv corners in DrawList order: bottom-left, bottom-right, top-right, top-left.
  if (sprite_) sprite_->GetUVs(uv);
  else {
    uv[0] = {0, 1};
    uv[1] = {1, 1};
    uv[2] = {1, 0};
    uv[3] = {0, 0};
  }

  // Shrinks one side of the rect and shares the spare room out by pivot. A square sprite in a 200
  // x 100 rect becomes 100 wide, and a pivot x of 0.5 moves it right by 50. The size checks keep
  // both ratios free of division by zero.
  if (preserveAspect && sprite_ && sprite_->rect().width > 0 && sprite_->rect().height > 0 && q.width > 0 &&
      q.height > 0) {
    const float spriteRatio = sprite_->rect().width / sprite_->rect().height;
    const float rectRatio = q.width / q.height;
    const Vec2 piv = rt->pivot();
    if (spriteRatio > rectRatio) {
      const float h = q.width / spriteRatio;
      q.y += (q.height - h) * piv.y;
      q.height = h;
    } else {
      const float w = q.height * spriteRatio;
      q.x += (q.width - w) * piv.x;
      q.width = w;
    }
  }

  // Filling cuts the quad and its uvs by the same fraction, so the picture is cropped and not
  // squeezed. At 0.25 from the right, a 200 wide quad with u from 0 to 1 keeps its last 50 units
  // and u from 0.75 to 1.
  if (type == Type::Filled) {
    const float f = fillAmount_;
    if (f <= 0) return false;
    const bool fromEnd = fillOrigin == FillOrigin::Right;  // Right == Top
    if (fillMethod == FillMethod::Horizontal) {
      const float w = q.width * f;
      const float u0 = uv[0].x, u1 = uv[1].x;
      if (fromEnd) {
        q.x += q.width - w;
        const float nu = u1 - (u1 - u0) * f;
        uv[0].x = uv[3].x = nu;
      } else {
        const float nu = u0 + (u1 - u0) * f;
        uv[1].x = uv[2].x = nu;
      }
      q.width = w;
    } else {
      const float h = q.height * f;
      const float vBottom = uv[0].y, vTop = uv[3].y;  // v grows downwards
      if (fromEnd) {
        q.y += q.height - h;
        const float nv = vTop + (vBottom - vTop) * f;
        uv[0].y = uv[1].y = nv;
      } else {
        const float nv = vBottom + (vTop - vBottom) * f;
        uv[2].y = uv[3].y = nv;
      }
      q.height = h;
    }
  }
  return q.width > 0 && q.height > 0;
}

Rect Image::drawnRect() const {
  Rect q;
  Vec2 uv[4];
  return Geometry(q, uv) ? q : Rect{};
}

bool Image::HitTestLocal(Vec2 local) const {
  if (!Graphic::HitTestLocal(local)) return false;
  // Without a threshold or a texture to sample, the whole rect counts as hit, including aspect
  // margins and the unfilled part.
  if (alphaHitTestMinimumThreshold <= 0 || !sprite_ || !sprite_->texture()) return true;
  Rect q;
  Vec2 uv[4];
  if (!Geometry(q, uv)) return false;
  if (local.x < q.xMin() || local.x > q.xMax() || local.y < q.yMin() || local.y > q.yMax()) return false;
  const float s = (local.x - q.x) / q.width, t = (local.y - q.y) / q.height;
  const float u = mathf::Lerp(uv[0].x, uv[1].x, s), v = mathf::Lerp(uv[0].y, uv[3].y, t);
  const Texture& tex = *sprite_->texture();
  // The far edge gives u = 1, which would index one past the last texel, hence the clamp.
  const int px = std::clamp(static_cast<int>(u * tex.width()), 0, tex.width() - 1);
  const int py = std::clamp(static_cast<int>(v * tex.height()), 0, tex.height() - 1);
  return tex.AlphaAt(px, py) / 255.0f >= alphaHitTestMinimumThreshold;
}

void Image::DrawGraphic(UiDrawContext& ctx) {
  Rect q;
  Vec2 uv[4];
  if (!Geometry(q, uv)) return;
  const Vec2 local[4] = {{q.xMin(), q.yMin()}, {q.xMax(), q.yMin()}, {q.xMax(), q.yMax()}, {q.xMin(), q.yMax()}};
  const Texture* tex = sprite_ ? sprite_->texture().get() : nullptr;
  // A sprite whose texture failed to load draws nothing rather than a white box.
  if (sprite_ && !tex) return;
  AddLocalQuad(ctx, tex, local, uv, VertexColor(ctx));
}

}  // namespace eng

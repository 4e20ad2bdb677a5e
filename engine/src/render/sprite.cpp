/*
 * Cuts a rectangle out of a texture and answers questions about it: its size in world units, its
 * texture coordinates and its alpha at a point. Create settles the rect and pixelsPerUnit once, so
 * the other methods divide by that scale without checking it again. Local space has y up around
 * the pivot, while rect and texture rows count down from the top.
 */
#include "eng/render/sprite.h"

#include <algorithm>
#include <cmath>

#include "eng/core/log.h"

namespace eng {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       std::string name) {
  std::shared_ptr<Sprite> s(new Sprite());
  // Has to run before the texture is moved into the sprite below.
  if (name.empty() && texture) name = texture->name();
  if (texture) {
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    Rect clamped = rect;
    // The near edge is clamped first because it is the lower limit for the far edge, so the width
    // cannot turn negative. With a 100-wide texture, x 90 and width 30 give a far edge of 100 and
    // a width of 10; x 120 gives x 100 and width 0.
    clamped.x = std::clamp(rect.x, 0.0f, tw);
    clamped.y = std::clamp(rect.y, 0.0f, th);
    clamped.width = std::clamp(rect.xMax(), clamped.x, tw) - clamped.x;
    clamped.height = std::clamp(rect.yMax(), clamped.y, th) - clamped.y;
    if (!(clamped == rect))
      Log::Warning("sprite " + name + ": rect reaches outside its " + std::to_string(texture->width()) + "x" +
                   std::to_string(texture->height()) + " texture; clamped");
    rect = clamped;
  }
  // Written as a negated test so that NaN fails it too.
  if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) {
    Log::Warning("sprite " + name + ": pixelsPerUnit must be positive; using 128");
    pixelsPerUnit = 128.0f;
  }
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit;
  s->name_ = std::move(name);
  return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vec2 pivot, float pixelsPerUnit,
                                       std::string name) {
  // Reads the size before the move in the next statement empties the pointer.
  Rect r = texture ? Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())} : Rect{};
  return Create(std::move(texture), r, pivot, pixelsPerUnit, std::move(name));
}

Bounds Sprite::bounds() const {
  Vec2 sz = size();
  // Pivot offset in units: 64 pixels at 128 per unit puts the minimum at -0.5.
  Vec2 piv = pivotPixels() / pixelsPerUnit_;
  Vec3 mn{-piv.x, -piv.y, 0};
  return Bounds::FromMinMax(mn, mn + Vec3{sz.x, sz.y, 0});
}

void Sprite::GetUVs(Vec2 (&uv)[4]) const {
  float tw = texture_ ? static_cast<float>(texture_->width()) : 1.0f;
  float th = texture_ ? static_cast<float>(texture_->height()) : 1.0f;
  // Keeps the divisions below from dividing by zero.
  if (tw <= 0) tw = 1;
  if (th <= 0) th = 1;
  float u0 = rect_.x / tw, u1 = rect_.xMax() / tw;
  // rect.y counts from the top of the image, like uv v.
  float vTop = rect_.y / th, vBottom = rect_.yMax() / th;
  // Corners run bottom-left, bottom-right, top-right, top-left. A 64x32 rect at the origin of a
  // 128x128 texture gives u 0 to 0.5, vTop 0 and vBottom 0.25.
  uv[0] = {u0, vBottom};
  uv[1] = {u1, vBottom};
  uv[2] = {u1, vTop};
  uv[3] = {u0, vTop};
}

uint8_t Sprite::AlphaAtLocal(Vec2 local) const {
  if (!texture_) return 0;
  // Local (y up, around the pivot) -> pixel in the rect (y down from the rect top).
  float px = local.x * pixelsPerUnit_ + pivotPixels().x;
  float pyUp = local.y * pixelsPerUnit_ + pivotPixels().y;
  if (px < 0 || pyUp < 0 || px >= rect_.width || pyUp >= rect_.height) return 0;
  int tx = static_cast<int>(rect_.x + px);
  int ty = static_cast<int>(rect_.y + (rect_.height - pyUp));
  // At pyUp 0 the flip lands one row below the rect: height 64 gives row 64, pulled back to 63.
  ty = std::min(ty, static_cast<int>(rect_.yMax()) - 1);
  return texture_->AlphaAt(tx, ty);
}

}  // namespace eng

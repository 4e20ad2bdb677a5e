#pragma once
// Sprite: a rectangle of a texture with a pivot and a scale (pixels per
// world unit). Cheap to copy around as std::shared_ptr<Sprite>; the texture
// is shared. Loaded from a PNG plus an optional ".sprite.json" sidecar
// (see docs/content/formats.md). Main thread only.
#include <memory>
#include <string>

#include "eng/core/math.h"
#include "eng/render/texture.h"

namespace eng {

class Sprite {
public:
  // rect: pixels, x/y from the texture's top-left. pivot: normalised, (0,0)
  // bottom-left of the rect. A rect outside the texture is clamped with a warning.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 128.0f, std::string name = {});
  // The whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 128.0f, std::string name = {});

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }
  // Pivot in pixels from the rect's bottom-left.
  Vec2 pivotPixels() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  const std::string& name() const { return name_; }
  // Size in world units.
  Vec2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
  // Local box around the pivot, in world units (z extent 0).
  Bounds bounds() const;
  // uv of the rect's corners: bottom-left, bottom-right, top-right, top-left.
  void GetUVs(Vec2 (&uv)[4]) const;
  // Alpha at a local point (world units around the pivot); 0 outside.
  uint8_t AlphaAtLocal(Vec2 local) const;

private:
  Sprite() = default;
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vec2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 128.0f;
  std::string name_;
};

// Loads "<fullPath>.png" and its optional "<fullPath>.sprite.json".
// `resourcePath` names it in logs and in Sprite::name(). A missing or
// unreadable PNG or a malformed sidecar throws ResourceError naming the path
// (the resource registry logs it); a missing sidecar means defaults.
std::shared_ptr<Sprite> LoadSprite(const std::string& fullPath, const std::string& resourcePath);

}  // namespace eng

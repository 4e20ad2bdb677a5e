#pragma once
// SpriteRenderer: draws one sprite at its object's transform, tinted by
// `color` (alpha included), optionally mirrored. Without a sprite (missing
// art) it draws nothing and the game goes on. Main thread only.
#include <memory>

#include "eng/render/renderer2d.h"
#include "eng/render/sprite.h"

namespace eng {

class SpriteRenderer : public Renderer2D {
public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void set_sprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; }
  bool flipX = false;
  bool flipY = false;
  BlendMode blend = BlendMode::Alpha;

  bool GetWorldBounds(Bounds& out) const override;
  void Draw(DrawList& list, const Camera* camera) override;
  void CopySettingsFrom(const Component& source) override;

private:
  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::White();
};

}  // namespace eng

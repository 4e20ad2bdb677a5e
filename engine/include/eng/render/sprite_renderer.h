#pragma once
// SpriteRenderer: draws one sprite at its object's transform, tinted by
// `color` (alpha included), optionally mirrored. Without a sprite (missing
// art) it draws nothing and the game goes on. Main thread only.
#include <memory>

#include "eng/render/renderer2d.h"
#include "eng/render/sprite.h"
#include "eng/scene/settings.h"

namespace eng {

// What an instance of a template inherits (eng/scene/settings.h).
struct SpriteRendererSettings {
  bool flipX = false;
  bool flipY = false;
  BlendMode blend = BlendMode::Alpha;

protected:
  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::White();
};

class SpriteRenderer : public WithSettings<Renderer2D, SpriteRendererSettings> {
public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void set_sprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; }

  bool GetWorldBounds(Bounds& out) const override;
  void Draw(DrawList& list, const Camera* camera) override;
};

}  // namespace eng

#pragma once
// Image: a sprite, or a plain colour when it has no sprite, stretched over
// its rect and tinted by its colour. Options: keep the sprite's aspect
// inside the rect, native size, and the filled type (horizontal or vertical,
// from either end) that progress bars use. Hits may ignore the sprite's
// transparent pixels (alphaHitTestMinimumThreshold > 0).
// Main thread only.
#include <memory>

#include "eng/render/sprite.h"
#include "eng/scene/settings.h"
#include "eng/ui/graphic.h"

namespace eng {

// What an instance of a template inherits (eng/scene/settings.h).
struct ImageSettings {
  enum class Type : uint8_t { Simple, Filled };
  enum class FillMethod : uint8_t { Horizontal, Vertical };
  // Horizontal: Left or Right; vertical: Bottom or Top (same values).
  enum class FillOrigin : uint8_t { Left = 0, Right = 1, Bottom = 0, Top = 1 };
  bool preserveAspect = false;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  // Alpha (0..1) a sprite pixel needs to count as a hit; 0 hits the whole rect.
  float alphaHitTestMinimumThreshold = 0;

protected:
  std::shared_ptr<Sprite> sprite_;
  float fillAmount_ = 1;
};

class Image : public WithSettings<Graphic, ImageSettings> {
public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void set_sprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void set_fillAmount(float v);

  // Sprite size in canvas units: its pixel size scaled by the canvas
  // scaler's reference pixels per unit over the sprite's pixels per unit.
  Vec2 nativeSize() const;
  // Makes the rect the native size (anchors collapse to their minimum).
  void SetNativeSize();

  // The rect actually covered by the picture, in local space (after aspect
  // keeping and filling).
  Rect drawnRect() const;

  bool HitTestLocal(Vec2 local) const override;
  void DrawGraphic(UiDrawContext& ctx) override;

private:
  // Local quad and uv rectangle (u0, v0 top-left origin, u1, v1).
  bool Geometry(Rect& quad, Vec2 (&uv)[4]) const;
};

}  // namespace eng

#pragma once
// Graphic: base of everything a canvas draws (Image, Text). Holds the colour
// (alpha included), the raycast-target flag and a tint that selectables use
// for their colour transitions (kept apart from `color` so a transition
// never overwrites what game code or a tween set). Drawn by the enclosing
// Canvas, not by the render pass directly; needs a RectTransform.
// Main thread only.
#include <memory>

#include "eng/core/math.h"
#include "eng/render/draw_list.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace eng {

class Canvas;
class RectTransform;
class Texture;

// What a graphic draws into: the pass's list and how points get there.
struct UiDrawContext {
  DrawList& list;
  bool overlay;      // tree space is screen pixels; else world space of a camera pass
  float alpha;       // inherited canvas-group alpha
  float pixelScale;  // screen pixels per canvas unit
};

// What an instance of a template inherits (eng/scene/settings.h).
struct GraphicSettings {
  // Whether pointers can hit it (and so be stopped by it).
  bool raycastTarget = true;

protected:
  Color color_ = Color::White();
};

class Graphic : public WithSettings<Component, GraphicSettings> {
public:
  Graphic() { wantsUpdates_ = false; }

  Color color() const { return color_; }
  void set_color(Color c) {
    color_ = c;
    OnColorChanged();
  }
  float alpha() const { return color_.a; }
  void set_alpha(float a) { set_color(color_.WithAlpha(a)); }
  // Multiplied into the drawn colour; set by Selectable transitions.
  Color tint() const { return tint_; }
  void set_tint(Color c) { tint_ = c; }

  RectTransform* rectTransform() const;
  Canvas* canvas() const;

  // Whether a point in the graphic's local space counts as a hit. Default:
  // inside its rect (edges included).
  virtual bool HitTestLocal(Vec2 local) const;
  // Called by the canvas with the inherited state.
  virtual void DrawGraphic(UiDrawContext& ctx) = 0;

protected:
  virtual void OnColorChanged() {}
  // Colour of the vertices: colour x tint x inherited alpha.
  Color VertexColor(const UiDrawContext& ctx) const;
  // A quad from local points (bottom-left, bottom-right, top-right, top-left).
  // With `snap`, the quad is moved so its top-left corner lands on a whole
  // target pixel (keeps 1:1 text crisp).
  void AddLocalQuad(UiDrawContext& ctx, const Texture* texture, const Vec2 (&local)[4], const Vec2 (&uv)[4],
                    Color color, bool snap = false) const;

private:
  Color tint_ = Color::White();
  // An object's transform never changes, so the cast is done once.
  mutable RectTransform* rect_ = nullptr;
  mutable bool rectLooked_ = false;
};

}  // namespace eng

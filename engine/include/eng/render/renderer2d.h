#pragma once
// Renderer2D: the abstract drawable component. Subclasses (SpriteRenderer,
// clip and skeleton renderers, UI canvases) append their triangles to the
// pass's DrawList in Draw(); the render phase decides which renderers draw,
// in which order, for which camera.
//
// Draw order in a camera pass: sorting layer rank, then sortingOrder, then
// hierarchy order (depth-first index over the loaded scenes). A SortingGroup
// on an ancestor makes its subtree one unit in that order; a SpriteMask on an
// ancestor clips renderers whose maskInteraction asks for it.
// Not a renderer of anything by itself; owns no GPU state. Main thread only.
#include <string>
#include <string_view>

#include "eng/core/math.h"
#include "eng/render/draw_list.h"
#include "eng/render/sorting_key.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace eng {

class Camera;

// Where a renderer draws: inside each camera's pass (world), or once after
// every camera, straight in screen pixels (screen-space overlay canvases).
enum class RenderSpace : uint8_t { World, Overlay };

// What an instance of a template inherits (eng/scene/settings.h); the sorting
// layer and order accessors come from SortingKey.
struct Renderer2DSettings : SortingKey {
protected:
  SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
};

class Renderer2D : public WithSettings<Component, Renderer2DSettings> {
public:
  Renderer2D() { wantsUpdates_ = false; }

  SpriteMaskInteraction maskInteraction() const { return maskInteraction_; }
  void set_maskInteraction(SpriteMaskInteraction m) { maskInteraction_ = m; }

  // World-space box for culling. Renderers that cannot tell return false and
  // are drawn whenever their camera draws.
  virtual bool GetWorldBounds(Bounds& /*out*/) const { return false; }
  // The world box, or an empty box at the object's position when unknown.
  Bounds bounds() const;

  virtual RenderSpace renderSpace() const { return RenderSpace::World; }
  // Whether this renderer takes part in `camera`'s pass. Default: the
  // camera's culling mask contains the object's layer. A canvas bound to one
  // camera overrides this.
  virtual bool DrawsInCamera(const Camera& camera) const;

  // Appends this renderer's triangles. `camera` is the camera of the pass,
  // nullptr in the overlay pass. Must not change the hierarchy.
  virtual void Draw(DrawList& list, const Camera* camera) = 0;

  // True when some camera drew it in the last rendered frame.
  bool isVisible() const { return visibleFrame_ >= 0 && visibleFrame_ == lastRenderFrame_; }

private:
  friend class RenderSystem;  // the render pass marks what it drew
  void MarkVisible(int frame) { visibleFrame_ = frame; }
  static void NoteRenderFrame(int frame) { lastRenderFrame_ = frame; }

  int visibleFrame_ = -1;
  static inline int lastRenderFrame_ = -1;
};

}  // namespace eng

#pragma once
// Canvas: the root of a UI tree and the drawable that draws it. A root
// canvas covers the screen (overlay) or its camera's pixel rectangle
// (camera mode), sizes its RectTransform to that area divided by the scale
// factor (see CanvasScaler), lays out the tree, and draws every Graphic
// below it in hierarchy order (later siblings on top) as one entry of the
// render pass's sort, by its own sorting layer and order.
//
//   overlay: drawn after every camera, in screen pixels; a canvas on
//            "ScreenSpaceOverlay" at order 2147483647 is above everything;
//   camera:  drawn inside `worldCamera`'s pass, sorted with the sprites;
//            placed in world space in front of that camera, so
//            screen <-> world conversions of UI points go through the camera.
//            Without a live camera it behaves as an overlay canvas.
// A canvas below another canvas is part of its parent's tree unless it sets
// overrideSorting; then it draws its own subtree by its own layer and order.
// Needs a RectTransform (create the object with one). Main thread only.
#include <vector>

#include "eng/core/math.h"
#include "eng/render/renderer2d.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"

namespace eng {

class Camera;
class RectTransform;
class Graphic;

enum class RenderMode : uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera };

// What an instance of a template inherits (eng/scene/settings.h).
struct CanvasSettings {
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Nested canvases only: draw this subtree separately, by this canvas's layer and order.
  bool overrideSorting = false;

protected:
  Handle<Camera> worldCamera_;
};

class Canvas : public WithSettings<Renderer2D, CanvasSettings> {
public:
  Camera* worldCamera() const;
  void set_worldCamera(Camera* camera);

  RectTransform* rectTransform() const;
  bool isRootCanvas() const;
  // The top canvas of this tree (itself when it is the root).
  Canvas* rootCanvas() const;
  // The canvas whose draw call includes this one (itself, or the nearest
  // override-sorting/root canvas above).
  Canvas* drawingCanvas() const;
  // The camera the tree is seen through; nullptr when it acts as an overlay.
  Camera* activeCamera() const;
  bool isOverlay() const { return activeCamera() == nullptr; }

  // Canvas units -> screen pixels, from the CanvasScaler (1 without one).
  float scaleFactor() const;
  // Screen pixels covered (origin bottom-left).
  Rect pixelRect() const;

  // Screen pixels <-> the canvas tree's world space. False when the screen is
  // empty (minimised) and no mapping exists.
  bool ScreenToWorld(Vec2 screen, Vec3& world) const;
  Vec2 WorldToScreen(Vec3 world) const;

  // Sizes and places the root rect and lays out the tree. Done before every
  // draw and before the event system's raycasts.
  void UpdateLayout();
  // Lays out every root canvas of the loaded scenes.
  static void ForceUpdateCanvases();
  // Canvases that are enabled and active, in no particular order.
  static const std::vector<Canvas*>& activeCanvases();
  // Depth-first position in the loaded scenes (scene, then sibling indices
  // from the root); compares like hierarchy order.
  std::vector<int> hierarchyPath() const;

  // Graphics this canvas draws, in draw order, with the state inherited from
  // their ancestors (canvas-group alpha and raycast blocking, mask clips in
  // screen pixels). Inactive objects and disabled graphics are left out.
  struct Entry {
    Graphic* graphic;
    float alpha;
    bool blocksRaycasts;
    bool clipped;
    Rect clip;  // screen pixels, when clipped
  };
  std::vector<Entry> CollectGraphics() const;

  RenderSpace renderSpace() const override;
  bool DrawsInCamera(const Camera& camera) const override;
  void Draw(DrawList& list, const Camera* camera) override;

protected:
  void Awake() override;
  // Lays the tree out at once, so positions are right in the frame it appears.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng

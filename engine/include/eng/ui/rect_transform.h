#pragma once
// RectTransform: the Transform of UI objects. A rectangle placed relative to
// the parent's rectangle by anchors (normalised points of the parent rect),
// a pivot (normalised point of its own rect), an anchored position (pivot
// relative to the anchor reference point) and a size delta (size beyond the
// anchors' span). Create UI objects with
//   GameObject::Create(name, parent, std::make_unique<RectTransform>()).
//
// Layout: the rect is computed on demand from the parent chain; the local
// position is written by the layout (each setter relays out the subtree,
// and every canvas relays out its tree before raycasts and drawing, which
// catches re-parenting and parent resizes). Code that moves the local
// position directly (a move tween) is respected: the move is folded into the
// anchored position at the next read or layout.
// Units are canvas units (reference pixels under a CanvasScaler).
// Main thread only.
#include "eng/core/math.h"
#include "eng/scene/settings.h"
#include "eng/scene/transform.h"

namespace eng {

class Canvas;

// What an instance of a template inherits (eng/scene/settings.h).
struct RectTransformSettings {
protected:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100, 100};
  Vec2 written_{};  // local x/y the layout wrote last
  bool drivenByCanvas_ = false;
};

class RectTransform : public WithSettings<Transform, RectTransformSettings> {
public:
  enum class Axis { Horizontal, Vertical };

  Vec2 anchorMin() const { return anchorMin_; }
  void set_anchorMin(Vec2 v);
  Vec2 anchorMax() const { return anchorMax_; }
  void set_anchorMax(Vec2 v);
  Vec2 pivot() const { return pivot_; }
  // Keeps the anchored position: the rect moves around the new pivot.
  void set_pivot(Vec2 v);
  // Includes direct moves of the local position made since the last layout.
  Vec2 anchoredPosition() const;
  void set_anchoredPosition(Vec2 v);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void set_sizeDelta(Vec2 v);
  // Lower-left and upper-right corners relative to the anchors.
  Vec2 offsetMin() const;
  void set_offsetMin(Vec2 v);
  Vec2 offsetMax() const;
  void set_offsetMax(Vec2 v);

  // Own rectangle in local space, relative to the pivot (x = -pivot.x * width).
  Rect rect() const;
  Vec2 size() const {
    Rect r = rect();
    return {r.width, r.height};
  }
  // Makes the rect `size` along `axis` without moving the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Fills the parent: anchors (0,0)-(1,1), zero offsets.
  void Stretch();
  // Anchors and pivot at one normalised point of the parent, with a size.
  void SetAnchoredBox(Vec2 anchorAndPivot, Vec2 position, Vec2 size);

  // World corners: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 (&corners)[4]) const;
  void GetLocalCorners(Vec3 (&corners)[4]) const;
  // The parent's rect (zero at the origin when the parent is not a RectTransform).
  Rect parentRect() const;

  // The nearest enabled Canvas at or above this object; nullptr outside canvases.
  Canvas* canvas() const;
  // Screen pixels (origin bottom-left) to this rect's local space, through
  // its canvas's camera. False when the point cannot be mapped (no canvas,
  // minimised screen).
  bool ScreenToLocal(Vec2 screen, Vec2& local) const;
  // Whether a screen point lies inside this rect.
  bool ContainsScreenPoint(Vec2 screen) const;
  // Local point to screen pixels through the canvas.
  Vec2 LocalToScreen(Vec2 local) const;

  // Writes the local position from the anchors for this object and every
  // RectTransform below it.
  void ApplyLayout();

  // Set by Canvas on a root canvas: its position, scale and size come from
  // the screen, so layout leaves them alone.
  bool drivenByCanvas() const { return drivenByCanvas_; }
  void set_drivenByCanvas(bool driven) { drivenByCanvas_ = driven; }

private:
  friend class Canvas;
  void FoldDirectMove();
  void ApplySelf();
  Vec2 AnchorReference(const Rect& parent) const;

  // The parent seen last and whether it is a RectTransform (rect() runs up
  // the chain often; instance ids are never reused, so a stale pointer
  // cannot match).
  mutable const Transform* cachedParent_ = nullptr;
  mutable int cachedParentId_ = 0;
  mutable const RectTransform* cachedParentRect_ = nullptr;
};

}  // namespace eng

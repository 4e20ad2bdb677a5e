/*
 * Lays out UI trees under their root canvas, collects their graphics in draw order and draws them.
 * Nested canvases share the root's camera and scale; one with overrideSorting draws its own
 * subtree, while the others are drawn by a canvas above them. Draw updates the layout first, then
 * collects entries that carry the alpha, raycast blocking and clip rectangle inherited on the way
 * down. Enabled canvases sit in one shared registry, which ForceUpdateCanvases walks.
 */
#include "eng/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "eng/core/log.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "eng/ui/canvas_group.h"
#include "eng/ui/canvas_scaler.h"
#include "eng/ui/graphic.h"
#include "eng/ui/rect_mask_2d.h"
#include "eng/ui/rect_transform.h"

namespace eng {

namespace {

// A disabled canvas counts as no canvas, so the searches up the tree pass through it.
Canvas* EnabledCanvasOn(const GameObject& go) {
  Canvas* c = go.GetComponent<Canvas>();
  return c && c->enabled() ? c : nullptr;
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// What an object takes over from the objects above it. Collect passes it by value, so changes made
// for one child do not reach its siblings. The clip is in screen coordinates and means something
// only when clipped is set.
struct Inherited {
  float alpha = 1;
  bool blocks = true;
  bool clipped = false;
  Rect clip;
};

// Applies the groups and masks of one object to the inherited state. One
// pass over the components: this runs for every UI object on every draw and
// every raycast.
void ApplyObject(const GameObject& go, const Canvas& root, Inherited& st, std::vector<Graphic*>* graphics,
                 bool* overrideCanvas) {
  bool masked = false;
  const Component* transform = &go.transform();
  for (const auto& owned : go.components()) {
    Component* c = owned.get();
    // Skipping the transform saves four failing casts per object.
    if (c == transform || !c->enabled()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c)) {
      if (graphics) graphics->push_back(g);
    } else if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
      // Replaces the alpha and blocking from above, where an ordinary group combines them: alpha
      // 0.5 under 0.5 gives 0.25, but 0.5 with this flag. The clip from above still applies.
      if (group->ignoreParentGroups) {
        st.alpha = group->alpha;
        st.blocks = group->blocksRaycasts;
      } else {
        st.alpha *= group->alpha;
        st.blocks = st.blocks && group->blocksRaycasts;
      }
    } else if (dynamic_cast<RectMask2D*>(c)) {
      masked = true;
    } else if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && overrideCanvas) {
      *overrideCanvas = *overrideCanvas || canvas->overrideSorting;
    }
  }
  auto* rt = dynamic_cast<RectTransform*>(&go.transform());
  if (masked && rt) {
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    // The clip is the upright box around the projected corners, so a rotated mask clips to more
    // than its own shape: a square of side 10 turned by 45 degrees gives a box about 14.1 wide.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec3& c : corners) {
      const Vec2 s = root.WorldToScreen(c);
      lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
      hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    const Rect box{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    st.clip = st.clipped ? Intersect(st.clip, box) : box;
    st.clipped = true;
  }
}

// Walks depth first, parent before children, so a later entry lies on top of an earlier one. One
// scratch list serves all levels because its graphics are copied to out before the recursion
// clears it.
void Collect(const GameObject& go, const Canvas& self, const Canvas& root, Inherited st,
             std::vector<Canvas::Entry>& out, std::vector<Graphic*>& scratch) {
  scratch.clear();
  bool overrides = false;
  // The starting canvas must ignore its own overrideSorting, or it would stop here and collect
  // nothing.
  const bool isSelf = &go == &self.gameObject();
  ApplyObject(go, root, st, &scratch, isSelf ? nullptr : &overrides);
  if (overrides) return;  // a nested canvas that draws itself
  for (Graphic* g : scratch) out.push_back({g, st.alpha, st.blocks, st.clipped, st.clip});
  for (Transform* child : go.transform().children()) {
    const GameObject& c = child->gameObject();
    if (c.activeSelf()) Collect(c, self, root, st, out, scratch);
  }
}

std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}

}  // namespace

void Canvas::Awake() {
  if (!dynamic_cast<RectTransform*>(&transform()))
    Log::Error("Canvas on \"" + gameObject().name() +
               "\" needs a RectTransform: create the object with std::make_unique<RectTransform>()");
}

Camera* Canvas::worldCamera() const { return worldCamera_.get(); }
void Canvas::set_worldCamera(Camera* camera) { worldCamera_ = camera; }

void Canvas::OnEnable() {
  Registry().push_back(this);
  if (rectTransform()) UpdateLayout();
}

void Canvas::OnDisable() { std::erase(Registry(), this); }

const std::vector<Canvas*>& Canvas::activeCanvases() { return Registry(); }

// Builds a key for comparing positions in the hierarchy: scene index, then sibling indices from
// the top object down to this one. The second child of the third top object in scene 0 gives {0,
// 2, 1}. Compared element by element, a greater path comes later in the hierarchy, and an ancestor
// sorts before its descendants. The scene index stays 0 if the scene is not found.
std::vector<int> Canvas::hierarchyPath() const {
  std::vector<int> path;
  const Transform* t = &transform();
  for (; t->parent(); t = t->parent()) path.push_back(t->GetSiblingIndex());
  path.push_back(t->GetSiblingIndex());
  int scene = 0;
  if (World::HasCurrent()) {
    const auto scenes = World::Current().loadedScenes();
    for (size_t i = 0; i < scenes.size(); ++i)
      if (scenes[i] == t->gameObject().scene()) scene = static_cast<int>(i);
  }
  path.push_back(scene);
  std::reverse(path.begin(), path.end());
  return path;
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (EnabledCanvasOn(t->gameObject())) return false;
  return true;
}

// Keeps climbing after a match, so the topmost enabled canvas wins; with none above, it is this
// one.
Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = EnabledCanvasOn(t->gameObject())) root = c;
  return const_cast<Canvas*>(root);
}

// The nearest canvas, starting with this one, that overrides sorting or is a root. Draw and the
// raycast use it to handle each subtree once.
Canvas* Canvas::drawingCanvas() const {
  if (overrideSorting || isRootCanvas()) return const_cast<Canvas*>(this);
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = EnabledCanvasOn(t->gameObject()); c && (c->overrideSorting || c->isRootCanvas())) return c;
  return rootCanvas();
}

// Null in the other render modes and when no camera is set; world coordinates are then plain
// screen pixels.
Camera* Canvas::activeCamera() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
  return root->worldCamera_.get();
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  const CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1.0f;
  const Rect px = root->pixelRect();
  return scaler->ComputeScaleFactor({px.width, px.height});
}

Rect Canvas::pixelRect() const {
  if (const Camera* cam = activeCamera()) return cam->pixelRect();
  return {0, 0, static_cast<float>(Camera::screenWidth()), static_cast<float>(Camera::screenHeight())};
}

bool Canvas::ScreenToWorld(Vec2 screen, Vec3& world) const {
  const Rect px = pixelRect();
  if (px.width <= 0 || px.height <= 0) return false;
  if (const Camera* cam = activeCamera()) {
    world = cam->ScreenToWorldPoint(Vec3(screen, 0));
    // Puts the point on the root canvas's plane, where hit tests expect it.
    world.z = rootCanvas()->transform().position().z;
  } else {
    world = Vec3(screen, 0);
  }
  return true;
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
  if (const Camera* cam = activeCamera()) return cam->WorldToScreenPoint(world).xy();
  return world.xy();
}

void Canvas::UpdateLayout() {
  Canvas* root = rootCanvas();
  if (root != this) {
    root->UpdateLayout();
    return;
  }
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect px = pixelRect();
  const float sf = scaleFactor();
  rt->drivenByCanvas_ = true;
  rt->anchorMin_ = rt->anchorMax_ = {0, 0};
  rt->pivot_ = {0.5f, 0.5f};
  rt->anchoredPosition_ = {};
  // The size is in canvas units: 1920 x 1080 pixels at scale factor 2 give 960 x 540. These fields
  // are rewritten on every update, so values set by hand on a root do not last.
  rt->sizeDelta_ = {px.width / sf, px.height / sf};

  Vec3 centre{px.x + px.width / 2, px.y + px.height / 2, 0};
  float unit = sf;  // tree units per canvas unit
  if (const Camera* cam = activeCamera()) {
    centre = cam->ScreenToWorldPoint(centre);
    centre.z = cam->transform().position().z;
    // World units per pixel times pixels per canvas unit: with scale factor 2 and a visible height
    // of 10 over 1000 pixels, one canvas unit is 0.02 world units.
    unit = px.height > 0 ? sf * cam->visibleWorldSize().y / px.height : sf;
  }
  rt->set_position(centre);
  rt->set_rotation(Quat::Identity());
  Vec3 parentScale{1, 1, 1};
  if (const Transform* p = rt->parent()) parentScale = p->lossyScale();
  // Dividing by the parent's scale cancels it out; a scale near zero is taken as 1 to avoid a
  // division by zero.
  auto safe = [](float s) { return std::fabs(s) > 1e-12f ? s : 1.0f; };
  rt->set_localScale({unit / safe(parentScale.x), unit / safe(parentScale.y), 1.0f / safe(parentScale.z)});
  rt->written_ = rt->localPosition().xy();
  rt->ApplyLayout();
}

void Canvas::ForceUpdateCanvases() {
  // A copy: laying out runs no user code today, but stays safe if it ever does.
  const std::vector<Canvas*> canvases = Registry();
  for (Canvas* c : canvases)
    if (c->isRootCanvas()) c->UpdateLayout();
}

std::vector<Canvas::Entry> Canvas::CollectGraphics() const {
  std::vector<Entry> out;
  if (!gameObject().activeInHierarchy()) return out;
  const Canvas& root = *rootCanvas();
  // An override-sorting canvas inherits the groups and masks above it.
  std::vector<const GameObject*> chain;
  for (const Transform* t = transform().parent(); t; t = t->parent()) chain.push_back(&t->gameObject());
  Inherited st;
  // From the top down, so that ignoreParentGroups discards exactly what lies above it. The null
  // list leaves out the ancestors' own graphics.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) ApplyObject(**it, root, st, nullptr, nullptr);
  std::vector<Graphic*> scratch;
  Collect(gameObject(), *this, root, st, out, scratch);
  return out;
}

RenderSpace Canvas::renderSpace() const { return isOverlay() ? RenderSpace::Overlay : RenderSpace::World; }

bool Canvas::DrawsInCamera(const Camera& camera) const {
  return activeCamera() == &camera && Renderer2D::DrawsInCamera(camera);
}

void Canvas::Draw(DrawList& list, const Camera* /*camera*/) {
  if (drawingCanvas() != this) return;  // part of the tree of the canvas above
  // Must come before collecting, because mask clips are computed from world corners.
  UpdateLayout();
  UiDrawContext ctx{list, isOverlay(), 1.0f, scaleFactor()};
  for (const Entry& e : CollectGraphics()) {
    // Only drawing skips these: they stay in the collected entries, so a graphic with alpha 0 can
    // still be hit by a raycast.
    if (e.alpha <= 0) continue;
    if (e.clipped && (e.clip.width <= 0 || e.clip.height <= 0)) continue;
    ctx.alpha = e.alpha;
    if (e.clipped) list.PushClipRect(e.clip);
    Contain("drawing a UI graphic", e.graphic, [&] { e.graphic->DrawGraphic(ctx); });
    if (e.clipped) list.PopClipRect();
  }
}

}  // namespace eng

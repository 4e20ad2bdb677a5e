/*
 * Tracks the enabled cameras and converts points between world, viewport and screen space for an
 * orthographic view. OnEnable and OnDisable maintain a shared list that allCameras and main filter
 * and rank by scene hierarchy. Every conversion goes through pixelRect, which derives the camera's
 * area from the shared screen size, so SetScreenSize must run before results for a new window size
 * are right. Screen coordinates start at the bottom left.
 */
#include "eng/render/camera.h"

#include <algorithm>
#include <cmath>

#include "eng/core/log.h"
#include "eng/scene/game_object.h"
#include "eng/scene/scene.h"
#include "eng/scene/world.h"

namespace eng {

namespace {
int g_screenW = 1280, g_screenH = 720;
// Active and enabled cameras, in the order they were enabled.
std::vector<Camera*> g_cameras;

// Path of sibling indices from the scene root, the scene's load position first.
std::vector<int> HierarchyPath(const Camera& c) {
  std::vector<int> path;
  const Transform* t = &c.transform();
  // Indices are gathered from the camera upwards and reversed at the end. Vectors compare element
  // by element and a prefix sorts first, so a parent comes before its children: {0,2} < {0,2,1} <
  // {0,3}.
  while (t->parent()) {
    path.push_back(t->GetSiblingIndex());
    t = t->parent();
  }
  const GameObject& root = t->gameObject();
  int rootIndex = 0;
  if (Scene* s = root.scene()) {
    const auto& roots = s->roots();
    rootIndex = static_cast<int>(std::find(roots.begin(), roots.end(), &root) - roots.begin());
    path.push_back(rootIndex);
    int sceneIndex = 0;
    if (World::HasCurrent()) {
      auto scenes = World::Current().loadedScenes();
      sceneIndex = static_cast<int>(std::find(scenes.begin(), scenes.end(), s) - scenes.begin());
    }
    path.push_back(sceneIndex);
  }
  std::reverse(path.begin(), path.end());
  return path;
}

bool HierarchyLess(const Camera* a, const Camera* b) { return HierarchyPath(*a) < HierarchyPath(*b); }
}  // namespace

Camera::Camera() { wantsUpdates_ = false; }
// The list holds raw pointers, so a camera must leave it before its memory goes away.
Camera::~Camera() { std::erase(g_cameras, this); }

void Camera::OnEnable() {
  // The search keeps a camera from being listed twice if it is enabled again.
  if (std::find(g_cameras.begin(), g_cameras.end(), this) == g_cameras.end()) g_cameras.push_back(this);
}
void Camera::OnDisable() { std::erase(g_cameras, this); }

void Camera::SetScreenSize(int width, int height) {
  g_screenW = std::max(0, width);
  g_screenH = std::max(0, height);
}
int Camera::screenWidth() { return g_screenW; }
int Camera::screenHeight() { return g_screenH; }

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : g_cameras)
    if (c->isActiveAndEnabled()) out.push_back(c);
  // Hierarchy order first, then a stable sort by depth: cameras of equal depth keep their
  // hierarchy order instead of the order they were enabled in.
  std::sort(out.begin(), out.end(), HierarchyLess);
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* Camera::main() {
  Camera* best = nullptr;
  bool bestTagged = false;
  for (Camera* c : g_cameras) {
    if (!c->isActiveAndEnabled()) continue;
    bool tagged = c->gameObject().tag == "MainCamera";
    // A tagged camera beats an untagged one; between two of the same kind the earlier in the
    // hierarchy wins. Depth plays no part, and without any tagged camera the first untagged one is
    // returned.
    if (!best || (tagged && !bestTagged) || (tagged == bestTagged && HierarchyLess(c, best))) {
      best = c;
      bestTagged = tagged;
    }
  }
  return best;
}

void Camera::set_orthographicSize(float size) {
  // Written as !(size > 0) so that NaN is refused too; the old size stays in place. Zero would
  // make the world-to-viewport division fail.
  if (!(size > 0) || !std::isfinite(size)) {
    Log::Warning("Camera.orthographicSize must be a positive number; " + std::to_string(size) + " ignored");
    return;
  }
  orthographicSize_ = size;
}

// Scales the normalised rect to screen pixels, clamping its edges to the screen, then shrinks it
// to the design aspect if that mode is on. On a 1280x720 screen with a full rect and a design
// aspect of 4/3, the width becomes 960 and x becomes 160.
Rect Camera::pixelRect() const {
  float sw = static_cast<float>(g_screenW), sh = static_cast<float>(g_screenH);
  float x0 = std::clamp(rect_.x, 0.0f, 1.0f) * sw, y0 = std::clamp(rect_.y, 0.0f, 1.0f) * sh;
  float x1 = std::clamp(rect_.xMax(), 0.0f, 1.0f) * sw, y1 = std::clamp(rect_.yMax(), 0.0f, 1.0f) * sh;
  Rect r{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  if (aspectMode == CameraAspectMode::KeepDesignAspect && r.width > 0 && r.height > 0 && designAspect > 0) {
    float a = r.width / r.height;
    if (a > designAspect) {  // too wide: bars left and right
      float w = r.height * designAspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else if (a < designAspect) {  // too tall: bars above and below
      float h = r.width / designAspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
    // Whole pixels, so bars are crisp and both sides match.
    float rx = std::round(r.x), ry = std::round(r.y);
    // The far edges are rounded and the size taken from the difference, so that the rect ends on a
    // whole pixel as well.
    r = {rx, ry, std::round(r.x + r.width) - rx, std::round(r.y + r.height) - ry};
  }
  return r;
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  Rect r = pixelRect();
  // The fallback of 1 for an empty rect keeps visibleWorldSize from having zero width, which
  // WorldToViewportPoint divides by.
  return (r.width > 0 && r.height > 0) ? r.width / r.height : 1.0f;
}

// orthographicSize_ is half the visible height: size 5 with aspect 1.5 shows 15 by 10 units.
Vec2 Camera::visibleWorldSize() const { return {2 * orthographicSize_ * aspect(), 2 * orthographicSize_}; }

Rect Camera::worldRect() const {
  Vec2 size = visibleWorldSize();
  Vec3 p = transform().position();
  return {p.x - size.x / 2, p.y - size.y / 2, size.x, size.y};
}

// Uses only the camera's position, not its rotation. The camera's own position maps to (0.5, 0.5),
// and z becomes the offset from the camera's z.
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 p = transform().position();
  Vec2 size = visibleWorldSize();
  return {(world.x - p.x) / size.x + 0.5f, (world.y - p.y) / size.y + 0.5f, world.z - p.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
  Vec3 p = transform().position();
  Vec2 size = visibleWorldSize();
  return {p.x + (vp.x - 0.5f) * size.x, p.y + (vp.y - 0.5f) * size.y, p.z + vp.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  Rect r = pixelRect();
  // A minimised window has no pixels: everything maps to the centre.
  if (r.width <= 0 || r.height <= 0) return {0.5f, 0.5f, screen.z};
  return {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 vp) const {
  Rect r = pixelRect();
  return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Ray Camera::ScreenPointToRay(Vec3 screen) const {
  // Viewport z 0 turns into the camera's own z, so the ray starts in the camera's plane and runs
  // along +z.
  Vec3 w = ScreenToWorldPoint({screen.x, screen.y, 0});
  return Ray{w, {0, 0, 1}};
}

}  // namespace eng

/*
 * Draws a frame by walking the active scene objects, sorting their renderers and replaying the
 * sorted list once for each camera and once for the overlay. Visit fills sorting groups and finds
 * cameras and masks; Flatten turns the nested groups into one order. DrawPass then selects the
 * renderers for its pass, lets them fill the shared draw list and submits it. RenderFrame fixes
 * the sequence: the screen size must be set before any camera rect is read, and collecting must
 * precede the passes.
 */
#include "eng/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "eng/core/time.h"
#include "eng/render/camera.h"
#include "eng/render/renderer2d.h"
#include "eng/render/sorting_group.h"
#include "eng/render/sorting_layer.h"
#include "eng/render/sprite_mask.h"
#include "eng/scene/world.h"

namespace eng {

namespace {

// World -> target pixels for a camera whose pixel rect is `r` (screen
// pixels, origin bottom-left) on a target `height` pixels high.
Affine2 CameraToTarget(const Camera& cam, Rect r, int height) {
  // Pixels per world unit: a rect 720 pixels high with orthographic size 5 gives 72.
  float k = r.height / (2.0f * cam.orthographicSize());
  Vec3 p = cam.transform().position();
  float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
  // World y points up and target y down, hence -k. The offsets place the camera's position at the
  // centre of its rect.
  return {k, 0, 0, -k, cx - k * p.x, static_cast<float>(height) - cy + k * p.y};
}

// The mask sprite's quad in target pixels (same corners as DrawList::AddSprite).
bool MaskQuad(const SpriteMask& mask, const Affine2& worldToTarget, DrawMask& out) {
  const Sprite* s = mask.sprite.get();
  // False means the mask has no shape; the caller decides what that hides.
  if (!s || !s->texture()) return false;
  const Rect& r = s->rect();
  float ppu = s->pixelsPerUnit();
  Vec2 piv = s->pivotPixels();
  float x0 = -piv.x / ppu, y0 = -piv.y / ppu, x1 = (r.width - piv.x) / ppu, y1 = (r.height - piv.y) / ppu;
  Affine2 m = worldToTarget * Affine2::FromMat4(mask.transform().localToWorldMatrix());
  Vec2 uv[4];
  s->GetUVs(uv);
  Vec2 p[4] = {m.Apply({x0, y0}), m.Apply({x1, y0}), m.Apply({x1, y1}), m.Apply({x0, y1})};
  out.texture = s->texture().get();
  for (int i = 0; i < 4; ++i) out.quad[i] = {p[i], Color32{}, uv[i]};
  out.alphaCutoff = mask.alphaCutoff;
  return true;
}

}  // namespace

int RenderSystem::NewGroup() {
  // Groups are kept between frames and only their entries cleared, which reuses the memory.
  // Growing may move groups_, so callers keep group numbers, not references, across this call.
  if (groupsUsed_ == static_cast<int>(groups_.size())) groups_.emplace_back();
  groups_[static_cast<size_t>(groupsUsed_)].entries.clear();
  return groupsUsed_++;
}

// Walks depth first and appends to the given group. An inactive object ends the walk for its whole
// subtree.
void RenderSystem::Visit(const GameObject& go, int group, const SpriteMask* mask) {
  if (!go.activeSelf()) return;
  // All entries of one object share this index, which places a parent before its children when
  // layer and order tie.
  int index = visitIndex_++;
  int target = group;
  const SpriteMask* childMask = mask;
  // Renderers wait until the object's sorting group (if any) is known: the
  // group's own object draws inside the group. dynamic_cast is the cost
  // here, so the transform is skipped and the likeliest type comes first.
  size_t firstPending = pending_.size();
  const Transform* self = &go.transform();
  for (const auto& c : go.components()) {
    Component* comp = c.get();
    if (comp == self || !comp->enabled() || !comp->awoken()) continue;
    if (auto* r = dynamic_cast<Renderer2D*>(comp)) {
      pending_.push_back(r);
    } else if (auto* sg = dynamic_cast<SortingGroup*>(comp)) {
      if (target != group) continue;  // one group per object
      int g = NewGroup();
      // The group takes a single place in its parent's list, with the group's own layer and order,
      // so its contents are drawn together.
      groups_[static_cast<size_t>(group)].entries.push_back(
          {SortingLayer::GetLayerValueFromID(sg->sortingLayerID()), sg->sortingOrder(), index, nullptr, nullptr, g});
      target = g;
    } else if (auto* m = dynamic_cast<SpriteMask*>(comp)) {
      // The mask applies to children only, and it replaces an outer mask instead of combining with
      // it.
      if (m->sprite) childMask = m;
    } else if (auto* cam = dynamic_cast<Camera*>(comp)) {
      cameras_.push_back(cam);
    }
  }
  for (size_t i = firstPending; i < pending_.size(); ++i) {
    Renderer2D* r = pending_[i];
    // Uses the inherited mask, not childMask: an object's own mask does not cut its own renderers.
    const SpriteMask* applied = r->maskInteraction() == SpriteMaskInteraction::None ? nullptr : mask;
    groups_[static_cast<size_t>(target)].entries.push_back(
        {SortingLayer::GetLayerValueFromID(r->sortingLayerID()), r->sortingOrder(), index, r, applied, -1});
  }
  // Cut back before visiting the children, or they would add this object's renderers again.
  pending_.resize(firstPending);
  for (Transform* child : go.transform().children()) Visit(child->gameObject(), target, childMask);
}

void RenderSystem::Flatten(int group) {
  auto& entries = groups_[static_cast<size_t>(group)].entries;
  // Layer decides first, then order, then visit index. The sort is stable, so several renderers on
  // one object keep their component order.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.index < b.index;
  });
  // Flatten recurses into groups_, which never grows here: `entries` stays valid.
  for (const Entry& e : entries) {
    if (e.renderer) sorted_.push_back({e.renderer, e.mask});
    else Flatten(e.group);
  }
}

const std::vector<RenderSystem::Item>& RenderSystem::CollectAndSort() {
  sorted_.clear();
  cameras_.clear();
  // Only the counter is reset; NewGroup clears each group when it hands it out again.
  groupsUsed_ = 0;
  visitIndex_ = 0;
  if (!World::HasCurrent()) return sorted_;
  int root = NewGroup();
  for (Scene* scene : World::Current().loadedScenes())
    for (GameObject* go : scene->roots()) Visit(*go, root, nullptr);
  Flatten(root);
  // Cameras of equal depth keep the order in which the hierarchy walk met them.
  std::stable_sort(cameras_.begin(), cameras_.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return sorted_;
}

// A null camera means the overlay pass, which draws only overlay renderers; a camera pass draws
// only world ones. Geometry is in pixels of the whole target, while viewportTarget goes to the
// backend separately.
void RenderSystem::DrawPass(const Camera* camera, Rect viewportTarget, int width, int height) {
  Affine2 toTarget;
  if (camera) {
    toTarget = CameraToTarget(*camera, camera->pixelRect(), height);
  } else {
    // Overlay coordinates are screen pixels, so the transform only turns y over.
    toTarget = {1, 0, 0, -1, 0, static_cast<float>(height)};
  }
  list_.Reset(width, height, toTarget);

  struct MaskKey {
    const SpriteMask* mask;
    SpriteMaskInteraction interaction;
    int index;
  };
  std::vector<MaskKey> masks;
  int frame = Time::frameCount();
  for (const Item& item : sorted_) {
    Renderer2D* r = item.renderer;
    if (camera) {
      if (r->renderSpace() != RenderSpace::World || !r->DrawsInCamera(*camera)) continue;
    } else if (r->renderSpace() != RenderSpace::Overlay) {
      continue;
    }
    int maskIndex = 0;
    if (item.mask) {
      SpriteMaskInteraction mi = r->maskInteraction();
      // Each mask is added once per interaction and pass, as the same mask may be used for both
      // inside and outside. Masks without a shape are remembered too, so their quad is not tried
      // again.
      auto it = std::find_if(masks.begin(), masks.end(),
                             [&](const MaskKey& k) { return k.mask == item.mask && k.interaction == mi; });
      if (it != masks.end()) {
        maskIndex = it->index;
      } else {
        DrawMask dm;
        if (MaskQuad(*item.mask, toTarget, dm)) {
          dm.interaction = mi;
          maskIndex = list_.AddMask(dm);
        } else if (mi == SpriteMaskInteraction::VisibleInsideMask) {
          // For any other interaction the index stays 0, and the renderer is drawn unmasked.
          maskIndex = -1;  // a mask without a shape shows nothing inside it
        }
        masks.push_back({item.mask, mi, maskIndex});
      }
      if (maskIndex < 0) continue;
    }
    list_.SetCurrentMask(maskIndex);
    // Taken before Draw so that growth of the vertex list shows whether something was added.
    size_t before = list_.vertices().size();
    Contain("Renderer2D.Draw", r, [&] { r->Draw(list_, camera); });
    list_.SetCurrentMask(0);
    // The list drops geometry that falls outside the target, so "added
    // something" is "seen by this camera".
    if (list_.vertices().size() != before) r->MarkVisible(frame);
  }
  backend_.Submit(list_, viewportTarget);
}

void RenderSystem::RenderFrame() {
  int width = 0, height = 0;
  bool drawable = backend_.BeginFrame(width, height);
  // Also set when nothing can be drawn: cameras then see a 0x0 screen and use their fallbacks for
  // empty rects.
  Camera::SetScreenSize(drawable ? width : 0, drawable ? height : 0);
  if (!drawable || width <= 0 || height <= 0) return;
  Renderer2D::NoteRenderFrame(Time::frameCount());

  CollectAndSort();
  // Black first: whatever no camera covers shows as bars.
  backend_.Clear({}, Color::Black());
  for (Camera* cam : cameras_) {
    Rect pr = cam->pixelRect();
    // Less than a pixel in either direction shows nothing, so clearing and drawing are skipped.
    if (pr.width < 1 || pr.height < 1) continue;
    // From a bottom-left to a top-left origin: on a 720 high target, a rect at y 0 with height 360
    // gets top 360.
    Rect vt{pr.x, static_cast<float>(height) - pr.yMax(), pr.width, pr.height};
    if (cam->clearFlags == CameraClearFlags::SolidColor) backend_.Clear(vt, cam->backgroundColor);
    DrawPass(cam, vt, width, height);
  }
  // Last, so that the overlay covers every camera's picture.
  DrawPass(nullptr, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, width, height);
  backend_.EndFrame();
  stats_ = backend_.lastFrameStats();
  ++frames_;
}

}  // namespace eng

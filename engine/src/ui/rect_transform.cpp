/*
 * Places a rect inside its parent from anchors, pivot, anchored position and size delta, and
 * writes the result to the transform's local position. Each setter first folds in any move made
 * directly on that position, then changes its field and runs ApplyLayout, which goes on through
 * the subtree. Sizes are not stored: rect() works them out from the parent chain on each call.
 */
#include "eng/ui/rect_transform.h"

#include "eng/scene/game_object.h"
#include "eng/ui/canvas.h"

namespace eng {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

// written_ is the position the layout last accounted for, so any difference is a move made from
// outside. It goes into anchoredPosition_, or the next layout would undo it.
void RectTransform::FoldDirectMove() {
  const Vec2 lp = localPosition().xy();
  if (lp != written_) {
    anchoredPosition_ += lp - written_;
    written_ = lp;
  }
}

Vec2 RectTransform::anchoredPosition() const { return anchoredPosition_ + (localPosition().xy() - written_); }

void RectTransform::set_anchorMin(Vec2 v) {
  FoldDirectMove();
  anchorMin_ = v;
  ApplyLayout();
}

void RectTransform::set_anchorMax(Vec2 v) {
  FoldDirectMove();
  anchorMax_ = v;
  ApplyLayout();
}

void RectTransform::set_pivot(Vec2 v) {
  FoldDirectMove();
  pivot_ = v;
  ApplyLayout();
}

void RectTransform::set_anchoredPosition(Vec2 v) {
  // Folding must come before the assignment, else ApplySelf would add the outside move on top of
  // the new value.
  FoldDirectMove();
  anchoredPosition_ = v;
  ApplyLayout();
}

void RectTransform::set_sizeDelta(Vec2 v) {
  FoldDirectMove();
  sizeDelta_ = v;
  ApplyLayout();
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vec2{1, 1} - pivot_); }

// Moves the lower-left corner and leaves offsetMax alone. With pivot 0.5, size 100 and position 0,
// setting -30 gives d = 20, size 80 and position 10, so the upper edge stays at 50.
void RectTransform::set_offsetMin(Vec2 v) {
  FoldDirectMove();
  const Vec2 d = v - offsetMin();
  sizeDelta_ -= d;
  anchoredPosition_ += Mul(d, Vec2{1, 1} - pivot_);
  ApplyLayout();
}

void RectTransform::set_offsetMax(Vec2 v) {
  FoldDirectMove();
  const Vec2 d = v - offsetMax();
  sizeDelta_ += d;
  anchoredPosition_ += Mul(d, pivot_);
  ApplyLayout();
}

Rect RectTransform::parentRect() const {
  const Transform* p = parent();
  if (!p) return {};
  // The cast is cached per parent. The instance ID is compared as well because a new parent may
  // sit at the address of a destroyed one.
  if (p != cachedParent_ || p->GetInstanceID() != cachedParentId_) {
    cachedParent_ = p;
    cachedParentId_ = p->GetInstanceID();
    cachedParentRect_ = dynamic_cast<const RectTransform*>(p);
  }
  return cachedParentRect_ ? cachedParentRect_->rect() : Rect{};
}

Rect RectTransform::rect() const {
  Vec2 size = sizeDelta_;
  if (!drivenByCanvas_) {
    const Rect pr = parentRect();
    size += Mul(anchorMax_ - anchorMin_, Vec2{pr.width, pr.height});
  }
  // The pivot is the local origin: a size of 100 x 40 with pivot (0.5, 0) gives x = -50, y = 0.
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  FoldDirectMove();
  const Rect pr = parentRect();
  // Solves rect() for the size delta: for 300 wide in a 400 wide parent with anchors 0 to 0.5, the
  // delta is 300 - 200 = 100.
  if (axis == Axis::Horizontal) sizeDelta_.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
  else sizeDelta_.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
  ApplyLayout();
}

void RectTransform::Stretch() {
  FoldDirectMove();
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  anchoredPosition_ = {};
  sizeDelta_ = {};
  ApplyLayout();
}

void RectTransform::SetAnchoredBox(Vec2 anchorAndPivot, Vec2 position, Vec2 size) {
  FoldDirectMove();
  anchorMin_ = anchorMax_ = pivot_ = anchorAndPivot;
  anchoredPosition_ = position;
  sizeDelta_ = size;
  ApplyLayout();
}

// The point in the parent from which anchoredPosition is measured: the pivot's place between the
// two anchors. For a parent from -100 to 100, anchors 0 and 0.5 and pivot 0.5, it is -50.
Vec2 RectTransform::AnchorReference(const Rect& pr) const {
  const Vec2 origin{pr.x, pr.y}, size{pr.width, pr.height};
  const Vec2 lo = origin + Mul(size, anchorMin_);
  const Vec2 hi = origin + Mul(size, anchorMax_);
  return lo + Mul(hi - lo, pivot_);
}

void RectTransform::ApplySelf() {
  if (drivenByCanvas_) {
    // Still the rect of a root canvas? A canvas moved under another canvas
    // (or removed) hands its rect back to the layout.
    const Canvas* c = gameObject().GetComponent<Canvas>();
    if (c && c->enabled() && c->isRootCanvas()) return;
    drivenByCanvas_ = false;
    // Takes the present position as the baseline, so that moves from the canvas-driven time are
    // not folded into anchoredPosition_.
    written_ = localPosition().xy();
  }
  FoldDirectMove();
  const Vec2 ref = AnchorReference(parentRect());
  Vec3 lp = localPosition();
  lp.x = ref.x + anchoredPosition_.x;
  lp.y = ref.y + anchoredPosition_.y;
  set_localPosition(lp);
  written_ = {lp.x, lp.y};
}

namespace {
void LayoutBelow(Transform& t) {
  for (Transform* child : t.children()) {
    // ApplyLayout descends by itself. A plain Transform has no layout, but rects may hang below
    // it, so the walk passes through.
    if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->ApplyLayout();
    else LayoutBelow(*child);
  }
}
}  // namespace

void RectTransform::ApplyLayout() {
  // Self goes first because it may clear drivenByCanvas_, which changes the rect that the children
  // read.
  ApplySelf();
  LayoutBelow(*this);
}

// Runs bottom-left, top-left, top-right, bottom-right, unlike the order Image uses for its quad.
void RectTransform::GetLocalCorners(Vec3 (&c)[4]) const {
  const Rect r = rect();
  c[0] = {r.xMin(), r.yMin(), 0};
  c[1] = {r.xMin(), r.yMax(), 0};
  c[2] = {r.xMax(), r.yMax(), 0};
  c[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vec3 (&c)[4]) const {
  GetLocalCorners(c);
  const Mat4 m = localToWorldMatrix();
  for (auto& p : c) p = m.MultiplyPoint(p);
}

Canvas* RectTransform::canvas() const {
  for (const Transform* t = this; t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
  Canvas* c = canvas();
  if (!c) return false;
  Vec3 world;
  if (!c->ScreenToWorld(screen, world)) return false;
  local = InverseTransformPoint(world).xy();
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Vec2 local;
  if (!ScreenToLocal(screen, local)) return false;
  const Rect r = rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vec2 RectTransform::LocalToScreen(Vec2 local) const {
  Canvas* c = canvas();
  const Vec3 world = TransformPoint(Vec3(local, 0));
  // Without an enabled canvas above, world x and y are returned as they are.
  return c ? c->WorldToScreen(world) : world.xy();
}

}  // namespace eng

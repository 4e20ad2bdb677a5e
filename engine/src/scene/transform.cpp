/*
 * Keeps the transform hierarchy. A Transform stores only a local pose, and the world-space getters
 * compute their values by walking up the parent chain on each call. An object without a parent is
 * listed in its scene's roots instead of a children list, so sibling order and reparenting handle
 * both kinds of list. SetParent changes the links, then the scene, then the pose, and reports to
 * the World last.
 */
#include "eng/scene/transform.h"

#include <algorithm>

#include "eng/core/log.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"

namespace eng {

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* at = this;
  size_t start = 0;
  while (at && start <= path.size()) {
    // Takes one name per pass: for "arm/hand" the slash is at 3, so "arm" is matched first, then
    // the search restarts at 4 for "hand". Among children with equal names the first in sibling
    // order wins.
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(at == this ? nullptr : at);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  const Scene* s = gameObject().scene();
  if (!s) return 0;
  const auto& roots = s->roots();
  auto it = std::find(roots.begin(), roots.end(), &gameObject());
  return static_cast<int>(it - roots.begin());
}

template <class V, class T> static void MoveInList(V& list, T item, int index) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  list.erase(it);
  // The item is already out of the list, so the index counts positions among the others. Anything
  // past the end becomes an append, which is how SetAsLastSibling works with its huge index.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, item);
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    MoveInList(parent_->children_, this, index);
  } else if (Scene* s = gameObject().scene()) {
    MoveInList(s->roots_, &gameObject(), index);
  }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf also returns true for the transform itself, so this refuses self-parenting too. A
  // cycle would make the upward walks endless.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("SetParent: '" + gameObject().name() + "' cannot become a child of its own descendant '" +
               parent->gameObject().name() + "'");
    return;
  }
  // Read before the links change, because all three are derived from the current parent chain.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  GameObject& go = gameObject();
  Scene* oldScene = go.scene();

  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else if (oldScene) {
    auto& roots = oldScene->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
  }
  parent_ = parent;
  Scene* newScene = parent ? parent->gameObject().scene() : oldScene;
  if (parent) {
    parent->children_.push_back(this);
  } else if (newScene) {
    newScene->roots_.push_back(&go);
  }
  if (newScene != oldScene) World::Current().SetSceneOf(go, newScene);

  if (worldPositionStays) {
    set_position(wp);
    set_rotation(wr);
    Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
    // Divides the new parent's scale out per axis: world 6 under a parent of 2 gives local 3. A
    // zero parent axis cannot be divided out, so the world value is kept as it is.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  // Comes last, since it may run Awake, OnEnable or OnDisable, and those should see the final
  // links and pose.
  World::Current().OnParentChanged(go);
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 m = Mat4::TRS(localPosition_, localRotation_, localScale_);
  for (const Transform* p = parent_; p; p = p->parent_)
    m = Mat4::TRS(p->localPosition_, p->localRotation_, p->localScale_) * m;
  return m;
}

Vec3 Transform::position() const {
  // An object's own rotation and scale do not move its origin, so only the parent's matrix is
  // applied.
  if (!parent_) return localPosition_;
  return parent_->localToWorldMatrix().MultiplyPoint(localPosition_);
}

void Transform::set_position(Vec3 p) { localPosition_ = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint(p) : p; }

Quat Transform::rotation() const {
  Quat q = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

void Transform::set_rotation(Quat q) {
  // Solves parent * local = q for local, hence the inverse on the left.
  localRotation_ = parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q.Normalized();
}

// A per-axis product that ignores rotation, so it is only approximate under rotated parents with
// uneven scale.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
  return s;
}

}  // namespace eng

#pragma once
// Transform: position, rotation and scale of a GameObject relative to its
// parent, and the hierarchy itself (parent, ordered children). Always the
// first component of its object; it cannot be removed.
// World values are computed from the parent chain on demand (no caching), so
// they are always current. Negative scale mirrors.
#include <vector>

#include "eng/core/math.h"
#include "eng/scene/component.h"

namespace eng {

class Transform : public Component {
public:
  Transform() { wantsUpdates_ = false; }

  Transform* parent() const { return parent_; }
  // Re-parents this object. worldPositionStays keeps the world position,
  // rotation and (approximately) scale. A null parent makes it a root of its
  // scene. Parenting to a descendant of itself is refused with an error log.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // Child by name; "a/b" walks down the path. nullptr when absent.
  Transform* Find(const std::string& path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  Transform* root();
  bool IsChildOf(const Transform* other) const;  // true for itself too

  Vec3 localPosition() const { return localPosition_; }
  void set_localPosition(Vec3 p) { localPosition_ = p; }
  Quat localRotation() const { return localRotation_; }
  void set_localRotation(Quat q) { localRotation_ = q.Normalized(); }
  Vec3 localScale() const { return localScale_; }
  void set_localScale(Vec3 s) { localScale_ = s; }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void set_localEulerAngles(Vec3 e) { localRotation_ = Quat::Euler(e.x, e.y, e.z); }

  Vec3 position() const;
  void set_position(Vec3 p);
  Quat rotation() const;
  void set_rotation(Quat q);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void set_eulerAngles(Vec3 e) { set_rotation(Quat::Euler(e.x, e.y, e.z)); }
  // Product of the local scales up the chain (exact without rotated, non-uniform parents).
  Vec3 lossyScale() const;

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return localToWorldMatrix().InverseAffine(); }
  Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
  Vec3 TransformDirection(Vec3 d) const { return rotation().Rotate(d); }

  Vec3 right() const { return rotation().Rotate({1, 0, 0}); }
  Vec3 up() const { return rotation().Rotate({0, 1, 0}); }
  void Translate(Vec3 delta) { set_position(position() + delta); }
  // Rotates about z by degrees (counter-clockwise), in local space.
  void RotateZ(float degrees) { set_localRotation(localRotation_ * Quat::EulerZ(degrees)); }

private:
  friend class World;
  friend class GameObject;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace eng

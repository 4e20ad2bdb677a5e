/*
 * Builds tweens but does not advance them. Each factory asks the shared TweenManager for a node of
 * a given kind, fills in its target, end values and kind-specific settings, and returns a handle
 * made from the manager's reference to that node. The transform factories all go through Make,
 * with small helpers adding what jumps, punches, shakes and Euler rotations need. Value tweens,
 * delays and sequences talk to the manager directly.
 */
#include "eng/tween/tween.h"

#include <algorithm>
#include <climits>

#include "eng/core/random.h"
#include "eng/scene/transform.h"
#include "tween/tween_manager.h"

namespace eng {

using detail::TweenKind;
using detail::TweenManager;
using detail::TweenNode;

namespace {

// One bit per component. kAll has four bits set, so it also covers the w of a quaternion.
constexpr uint8_t kAll = 0xF, kX = 1, kY = 2, kZ = 4;

// The four floats have no fixed meaning: depending on the kind they are a position, a scale, Euler
// angles, a quaternion or a strength. Through out, the helpers reach the new node to add their own
// fields, which they do right away, before another tween is created.
TweenHandle Make(TweenKind kind, Transform& t, float g0, float g1, float g2, float g3, float duration,
                 uint8_t mask = kAll, TweenNode** out = nullptr) {
  TweenManager& m = TweenManager::Instance();
  const uint32_t i = m.Create(kind, duration);
  TweenNode& n = m.At(i);
  n.target = detail::TweenLink(&t);
  // The tag starts out as the transform's instance id, separate from the target link.
  n.tag = t.GetInstanceID();
  n.given[0] = g0;
  n.given[1] = g1;
  n.given[2] = g2;
  n.given[3] = g3;
  n.axisMask = mask;
  if (out) *out = &n;
  return TweenHandle(m.RefOf(i));
}

TweenHandle MakeVec(TweenKind kind, Transform& t, Vec3 v, float duration, uint8_t mask = kAll) {
  return Make(kind, t, v.x, v.y, v.z, 0, duration, mask);
}

// For jumps, shape holds the power. A negative count is stored as 0.
TweenHandle MakeJump(TweenKind kind, Transform& t, Vec3 to, float power, int count, float duration) {
  TweenNode* n = nullptr;
  TweenHandle h = Make(kind, t, to.x, to.y, to.z, 0, duration, kAll, &n);
  n->shape = power;
  n->jumps = std::max(0, count);
  return h;
}

// For punches, shape holds the elasticity, limited to 0..1, so 1.5 is stored as 1. A negative
// vibrato becomes 0.
TweenHandle MakePunch(TweenKind kind, Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
  TweenNode* n = nullptr;
  TweenHandle h = Make(kind, t, punch.x, punch.y, punch.z, 0, duration, kAll, &n);
  n->vibrato = std::max(0, vibrato);
  n->shape = std::clamp(elasticity, 0.0f, 1.0f);
  return h;
}

TweenHandle MakeShake(TweenKind kind, Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                      bool fadeOut) {
  TweenNode* n = nullptr;
  TweenHandle h = Make(kind, t, strength.x, strength.y, strength.z, 0, duration, kAll, &n);
  n->vibrato = std::max(0, vibrato);
  // Here shape is the randomness, limited to 0..180. The same field means power for jumps and
  // elasticity for punches, so it can be read only together with the kind.
  n->shape = std::clamp(randomness, 0.0f, 180.0f);
  n->fadeOut = fadeOut;
  // Drawn once and kept in the node, so creating a shake takes one value from Random::Current().
  n->seed = static_cast<uint32_t>(Random::Current().Range(0, INT_MAX));
  return h;
}

}  // namespace

TweenHandle Tween::Move(Transform& t, Vec3 to, float duration) { return MakeVec(TweenKind::Move, t, to, duration); }
TweenHandle Tween::MoveX(Transform& t, float x, float duration) {
  // The value is copied into all three components and the mask marks the axis that counts. The
  // other axis variants work the same way, so adding one takes only a different mask.
  return MakeVec(TweenKind::Move, t, {x, x, x}, duration, kX);
}
TweenHandle Tween::MoveY(Transform& t, float y, float duration) {
  return MakeVec(TweenKind::Move, t, {y, y, y}, duration, kY);
}
TweenHandle Tween::LocalMove(Transform& t, Vec3 to, float duration) {
  return MakeVec(TweenKind::LocalMove, t, to, duration);
}
TweenHandle Tween::LocalMoveX(Transform& t, float x, float duration) {
  return MakeVec(TweenKind::LocalMove, t, {x, x, x}, duration, kX);
}
TweenHandle Tween::LocalMoveY(Transform& t, float y, float duration) {
  return MakeVec(TweenKind::LocalMove, t, {y, y, y}, duration, kY);
}

TweenHandle Tween::Jump(Transform& t, Vec3 to, float power, int count, float duration) {
  return MakeJump(TweenKind::Jump, t, to, power, count, duration);
}
TweenHandle Tween::LocalJump(Transform& t, Vec3 to, float power, int count, float duration) {
  return MakeJump(TweenKind::LocalJump, t, to, power, count, duration);
}

TweenHandle Tween::Rotate(Transform& t, Quat to, float duration) {
  // Normalised before it is stored, so that the node holds a unit quaternion: (0, 0, 0, 2) becomes
  // (0, 0, 0, 1).
  Quat q = to.Normalized();
  return Make(TweenKind::Rotate, t, q.x, q.y, q.z, q.w, duration);
}
TweenHandle Tween::LocalRotate(Transform& t, Quat to, float duration) {
  Quat q = to.Normalized();
  return Make(TweenKind::LocalRotate, t, q.x, q.y, q.z, q.w, duration);
}

namespace {
// Angles are stored as given, without wrapping or conversion to a quaternion, so 720 stays
// distinct from 0. The mode is saved with them because a full turn cannot be told from the end
// orientation alone.
TweenHandle MakeEuler(TweenKind kind, Transform& t, Vec3 euler, float duration, RotateMode mode, uint8_t mask) {
  TweenNode* n = nullptr;
  TweenHandle h = Make(kind, t, euler.x, euler.y, euler.z, 0, duration, mask, &n);
  n->rotateMode = mode;
  return h;
}
}  // namespace

TweenHandle Tween::Rotate(Transform& t, Vec3 euler, float duration, RotateMode mode) {
  return MakeEuler(TweenKind::RotateEuler, t, euler, duration, mode, kAll);
}
TweenHandle Tween::LocalRotate(Transform& t, Vec3 euler, float duration, RotateMode mode) {
  return MakeEuler(TweenKind::LocalRotateEuler, t, euler, duration, mode, kAll);
}
TweenHandle Tween::RotateZ(Transform& t, float degrees, float duration, RotateMode mode) {
  // Uses the Euler kind even for a single axis; the quaternion kinds fill the same slots with x,
  // y, z and w.
  return MakeEuler(TweenKind::RotateEuler, t, {degrees, degrees, degrees}, duration, mode, kZ);
}
TweenHandle Tween::LocalRotateZ(Transform& t, float degrees, float duration, RotateMode mode) {
  return MakeEuler(TweenKind::LocalRotateEuler, t, {degrees, degrees, degrees}, duration, mode, kZ);
}

TweenHandle Tween::Scale(Transform& t, Vec3 to, float duration) { return MakeVec(TweenKind::Scale, t, to, duration); }
TweenHandle Tween::Scale(Transform& t, float to, float duration) {
  return MakeVec(TweenKind::Scale, t, {to, to, to}, duration);
}

TweenHandle Tween::PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
  return MakePunch(TweenKind::PunchPosition, t, punch, duration, vibrato, elasticity);
}
TweenHandle Tween::PunchRotation(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
  return MakePunch(TweenKind::PunchRotation, t, punch, duration, vibrato, elasticity);
}
TweenHandle Tween::PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
  return MakePunch(TweenKind::PunchScale, t, punch, duration, vibrato, elasticity);
}

TweenHandle Tween::ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                                 bool fadeOut) {
  return MakeShake(TweenKind::ShakePosition, t, duration, strength, vibrato, randomness, fadeOut);
}
TweenHandle Tween::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                                 bool fadeOut) {
  // A single strength shakes X and Y only: 0.5 becomes {0.5, 0.5, 0}. Use the Vec3 overload to
  // include Z.
  return MakeShake(TweenKind::ShakePosition, t, duration, {strength, strength, 0}, vibrato, randomness, fadeOut);
}
TweenHandle Tween::ShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                                 bool fadeOut) {
  return MakeShake(TweenKind::ShakeRotation, t, duration, strength, vibrato, randomness, fadeOut);
}
TweenHandle Tween::ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness,
                                 bool fadeOut) {
  // Unlike the position and scale versions, a single strength here goes to Z alone, which is a
  // turn within the XY plane.
  return MakeShake(TweenKind::ShakeRotation, t, duration, {0, 0, strength}, vibrato, randomness, fadeOut);
}
TweenHandle Tween::ShakeScale(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                              bool fadeOut) {
  return MakeShake(TweenKind::ShakeScale, t, duration, strength, vibrato, randomness, fadeOut);
}
TweenHandle Tween::ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                              bool fadeOut) {
  return MakeShake(TweenKind::ShakeScale, t, duration, {strength, strength, 0}, vibrato, randomness, fadeOut);
}

// Sets neither target nor tag, so the delay is not tied to an object; the time to wait is simply
// the node's duration.
TweenHandle Tween::Delay(float seconds) {
  TweenManager& m = TweenManager::Instance();
  return TweenHandle(m.RefOf(m.Create(TweenKind::Delay, seconds)));
}

SequenceHandle Tween::Sequence() {
  TweenManager& m = TweenManager::Instance();
  // Created with duration 0, since an empty sequence has no length of its own yet.
  return SequenceHandle(m.RefOf(m.Create(TweenKind::Sequence, 0)));
}

namespace detail {
// Takes over both callables by moving them, so the caller's copies should not be used afterwards.
// The getter goes into the node's cold part and the setter into the node itself; both are found
// through the same index.
TweenHandle MakeValueTween(TweenValueType type, TweenFunction<TweenValue()>&& getter,
                           TweenFunction<void(const TweenValue&)>&& setter, TweenValue end, float duration,
                           const Object* target) {
  TweenManager& m = TweenManager::Instance();
  const uint32_t i = m.Create(TweenKind::Value, duration);
  TweenNode& n = m.At(i);
  n.valueType = type;
  m.ColdAt(i).getter = std::move(getter);
  n.setter = std::move(setter);
  // Copies all four floats whatever the value type, so given has no leftover components.
  std::copy(end.v, end.v + 4, n.given);
  // The target is optional. With null, the link and tag stay as Create left them and the tween is
  // not bound to an object here.
  if (target) {
    n.target = TweenLink(target);
    n.tag = target->GetInstanceID();
  }
  return TweenHandle(m.RefOf(i));
}
}  // namespace detail

}  // namespace eng

/*
 * Turns an eased progress into the value a tween writes, and moves values between a Transform and
 * the four floats used for every kind: x, y, z for vectors, x, y, z, w for quaternions.
 * CaptureStart runs once the current value is known and derives start, end and change from what
 * was given; Evaluate then works from those fields alone. SwapForFrom and StartFromValue may fill
 * start earlier, and they set the from mode so that CaptureStart leaves it in place. ReadTransform
 * and WriteTransform pick the same property for a given kind, so a tween writes back what it read.
 */
#include "tween/tween_values.h"

#include <algorithm>
#include <cmath>

namespace eng::detail {
namespace {

bool IsPunch(TweenKind k) {
  return k == TweenKind::PunchPosition || k == TweenKind::PunchRotation || k == TweenKind::PunchScale;
}
bool IsShake(TweenKind k) {
  return k == TweenKind::ShakePosition || k == TweenKind::ShakeRotation || k == TweenKind::ShakeScale;
}
bool IsEuler(TweenKind k) { return k == TweenKind::RotateEuler || k == TweenKind::LocalRotateEuler; }

Quat ToQuat(const float v[4]) { return {v[0], v[1], v[2], v[3]}; }
void StoreQuat(Quat q, float v[4]) {
  v[0] = q.x;
  v[1] = q.y;
  v[2] = q.z;
  v[3] = q.w;
}
Vec3 ToVec3(const float v[4]) { return {v[0], v[1], v[2]}; }
void StoreVec3(Vec3 p, float v[4]) {
  v[0] = p.x;
  v[1] = p.y;
  v[2] = p.z;
  v[3] = 0;
}

// The rotation q applied k times.
Quat RepeatRotation(Quat q, float k) {
  // Rounding can leave w slightly beyond 1, where acos would return NaN.
  float w = std::clamp(q.w, -1.0f, 1.0f);
  float half = std::acos(w);
  float s = std::sin(half);
  // With almost no sine there is no usable axis to divide out, so the rotation counts as none.
  if (std::fabs(s) < 1e-6f) return Quat::Identity();
  Vec3 axis{q.x / s, q.y / s, q.z / s};
  return Quat::AngleAxis(2.0f * half * kRad2Deg * k, axis);
}

// Result lies in [-180, 180): 270 becomes 450, then 90 after fmod, then -90. fmod keeps the sign
// of its input, hence the added turn for negative remainders.
float WrapSigned180(float degrees) {
  float r = std::fmod(degrees + 180.0f, 360.0f);
  if (r < 0) r += 360.0f;
  return r - 180.0f;
}

// Deterministic noise in [0, 1) from (seed, i).
float Hash01(uint32_t seed, uint32_t i) {
  uint32_t x = seed ^ (i * 0x9E3779B9u + 0x7F4A7C15u);
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  // Keeps the top 24 bits, which a float holds exactly, and divides by 2 to the 24th, so the
  // result cannot round up to 1.
  return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

// Height (0..1) of the hops of a jump at progress p.
float Hop(float p, int count) {
  if (count <= 0) return 0;
  // Splits the progress into equal hops: with 2 hops, p 0.25 gives phase 0.5, the top of the first
  // one, height 1.
  float phase = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(count);
  // At p 1 the last hop has landed.
  if (phase >= static_cast<float>(count)) return 0;
  float u = phase - std::floor(phase);
  return 4.0f * u * (1.0f - u);
}

// Punch waypoints as multiples of the punch: 0, 1, then swings that shrink
// and alternate (back by `elasticity`), then 0.
float PunchWaypoint(int j, int m, float elasticity) {
  // With m 4 and elasticity 0.5 the waypoints 0 to 5 are 0, 1, -0.375, 0.5, -0.125, 0.
  if (j <= 0 || j >= m + 1) return 0;
  if (j == 1) return 1;
  float size = 1.0f - static_cast<float>(j - 1) / static_cast<float>(m);
  return (j % 2 == 0) ? -elasticity * size : size;
}

// The m waypoints between the two zeros make m + 1 equal segments, joined by straight lines. With
// m 4, n.shape 0.5 and e 0.3, s is 1.5, halfway from 1 to -0.375, which gives 0.3125.
float PunchFactor(const TweenNode& n, float e) {
  int m = std::max(1, n.points);
  float s = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(m + 1);
  // At e 1, s equals m + 1; holding j at m gives f 1 and so the closing zero instead of a segment
  // past the end.
  int j = std::min(static_cast<int>(std::floor(s)), m);
  float f = s - static_cast<float>(j);
  return mathf::Lerp(PunchWaypoint(j, m, n.shape), PunchWaypoint(j + 1, m, n.shape), f);
}

// Shake waypoint j: each direction opposite the previous one's, turned by up
// to `randomness` degrees; shrinking to nothing with fadeOut.
Vec3 ShakeWaypoint(const TweenNode& n, int j, int m) {
  if (j <= 0 || j >= m + 1) return {};
  float fade = n.fadeOut ? 1.0f - static_cast<float>(j - 1) / static_cast<float>(m) : 1.0f;
  float r = n.shape;
  float base = 360.0f * Hash01(n.seed, 0xFFFFu);
  // The 180 * j term flips the direction at each waypoint, and the hash adds a turn between -r and
  // +r. The result depends only on the seed and j, so replaying or rewinding a shake gives the
  // same path.
  float theta = (base + 180.0f * static_cast<float>(j) + r * (2.0f * Hash01(n.seed, 2u * j) - 1.0f)) * kDeg2Rad;
  float phi = (180.0f * static_cast<float>(j) + r * (2.0f * Hash01(n.seed, 2u * j + 1u) - 1.0f)) * kDeg2Rad;
  return Vec3{n.given[0] * std::cos(theta), n.given[1] * std::sin(theta), n.given[2] * std::cos(phi)} * fade;
}

// Uses the same segments as PunchFactor, so the offset is zero at both ends and the target returns
// to its start.
Vec3 ShakeOffset(const TweenNode& n, float e) {
  int m = std::max(1, n.points);
  float s = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(m + 1);
  int j = std::min(static_cast<int>(std::floor(s)), m);
  float f = s - static_cast<float>(j);
  return Vec3::Lerp(ShakeWaypoint(n, j, m), ShakeWaypoint(n, j + 1, m), f);
}

// Axes outside the mask keep the value passed in as current, which WriteTransform reads at that
// moment, so other code can move them while the tween runs. Mask 5 takes x and z from v.
Vec3 Masked(Vec3 current, const float v[4], uint8_t mask) {
  if (mask & 1) current.x = v[0];
  if (mask & 2) current.y = v[1];
  if (mask & 4) current.z = v[2];
  return current;
}

}  // namespace

// Kinds without a transform property leave out untouched, so the zeros set by ReadCurrent stand.
void ReadTransform(const TweenNode& n, const Transform& t, float out[4]) {
  switch (n.kind) {
    case TweenKind::Move:
    case TweenKind::Jump:
      StoreVec3(t.position(), out);
      break;
    case TweenKind::LocalMove:
    case TweenKind::LocalJump:
    case TweenKind::PunchPosition:
    case TweenKind::ShakePosition:
      StoreVec3(t.localPosition(), out);
      break;
    case TweenKind::Rotate:
      StoreQuat(t.rotation(), out);
      break;
    case TweenKind::LocalRotate:
      StoreQuat(t.localRotation(), out);
      break;
    case TweenKind::RotateEuler:
      StoreVec3(t.eulerAngles(), out);
      break;
    case TweenKind::LocalRotateEuler:
    case TweenKind::PunchRotation:
    case TweenKind::ShakeRotation:
      StoreVec3(t.localEulerAngles(), out);
      break;
    case TweenKind::Scale:
    case TweenKind::PunchScale:
    case TweenKind::ShakeScale:
      StoreVec3(t.localScale(), out);
      break;
    default:
      break;
  }
}

void WriteTransform(const TweenNode& n, Transform& t, const float v[4]) {
  const bool whole = (n.axisMask & 7) == 7;
  switch (n.kind) {
    case TweenKind::Move:
    case TweenKind::Jump:
      t.set_position(whole ? ToVec3(v) : Masked(t.position(), v, n.axisMask));
      break;
    case TweenKind::LocalMove:
    case TweenKind::LocalJump:
    case TweenKind::PunchPosition:
    case TweenKind::ShakePosition:
      t.set_localPosition(whole ? ToVec3(v) : Masked(t.localPosition(), v, n.axisMask));
      break;
    case TweenKind::Rotate:
      t.set_rotation(ToQuat(v).Normalized());
      break;
    case TweenKind::LocalRotate:
      t.set_localRotation(ToQuat(v));
      break;
    case TweenKind::RotateEuler:
      // Written whole, without the mask: CaptureStart sets the end of an unselected axis to its
      // start, so that axis holds its starting angle.
      t.set_eulerAngles(ToVec3(v));
      break;
    case TweenKind::LocalRotateEuler:
    case TweenKind::PunchRotation:
    case TweenKind::ShakeRotation:
      t.set_localEulerAngles(ToVec3(v));
      break;
    case TweenKind::Scale:
    case TweenKind::PunchScale:
    case TweenKind::ShakeScale:
      t.set_localScale(whole ? ToVec3(v) : Masked(t.localScale(), v, n.axisMask));
      break;
    default:
      break;
  }
}

// Needs the final duration and the target's current value, so it runs from Startup and not when
// the tween is made.
void CaptureStart(TweenNode& n, const float current[4]) {
  if (IsPunch(n.kind) || IsShake(n.kind)) {
    std::copy(current, current + 4, n.start);
    // Vibrato is a rate per second: 10 over 0.5 s gives 5 waypoints. At least one is kept for very
    // short tweens.
    n.points = std::max(1, static_cast<int>(std::lround(n.vibrato * n.duration)));
    return;
  }
  // With a from mode set, start already holds the chosen value and must not be overwritten.
  if (n.from == FromMode::None) std::copy(current, current + 4, n.start);
  if (IsQuatKind(n.kind)) {
    Quat a = ToQuat(n.start).Normalized();
    Quat b = n.relative ? (a * ToQuat(n.given)).Normalized() : ToQuat(n.given).Normalized();
    StoreQuat(a, n.start);
    StoreQuat(b, n.end);
    // The turn that takes a to b when multiplied on the left; Evaluate repeats it for Incremental
    // loops.
    StoreQuat((b * a.Inverse()).Normalized(), n.change);
    return;
  }
  for (int c = 0; c < 4; ++c) {
    n.end[c] = n.relative ? n.start[c] + n.given[c] : n.given[c];
    if (!(n.axisMask & (1u << c))) n.end[c] = n.start[c];
    // Fast takes the shorter way round: from 350 to 10 the difference -340 wraps to 20, so the end
    // becomes 370. An axis outside the mask has difference 0 and stays put.
    if (IsEuler(n.kind) && c < 3 && n.rotateMode == RotateMode::Fast && !n.relative)
      n.end[c] = n.start[c] + WrapSigned180(n.end[c] - n.start[c]);
    // Taken last, so it includes the mask and the wrap.
    n.change[c] = n.end[c] - n.start[c];
  }
}

// Only Incremental loops shift by the loop number, and k stays 0 otherwise. Punches and shakes
// ignore the loop and repeat the same motion around start.
void Evaluate(const TweenNode& n, int loop, float e, float v[4]) {
  const float k = n.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
  if (IsQuatKind(n.kind)) {
    Quat a = ToQuat(n.start), b = ToQuat(n.end);
    // Overshooting curves pass 1: only the exact ends take the stored values.
    Quat q = e == 0.0f ? a : e == 1.0f ? b : Quat::SlerpUnclamped(a, b, e);
    // Each finished loop adds one more whole turn: with a 90 degree change, loop 2 starts 180
    // degrees on.
    if (k != 0.0f) q = (RepeatRotation(ToQuat(n.change), k) * q).Normalized();
    StoreQuat(q, v);
  } else if (IsPunch(n.kind)) {
    const float f = PunchFactor(n, e);
    for (int c = 0; c < 4; ++c) v[c] = n.start[c] + n.given[c] * f;
  } else if (IsShake(n.kind)) {
    const Vec3 o = ShakeOffset(n, e);
    v[0] = n.start[0] + o.x;
    v[1] = n.start[1] + o.y;
    v[2] = n.start[2] + o.z;
    v[3] = n.start[3];
  } else {
    EvaluateLerp(n, loop, e, v);
    // The hop is added on top of the straight path and follows the eased progress; Hop clamps it,
    // so an overshooting curve adds no height past the end.
    if (n.kind == TweenKind::Jump || n.kind == TweenKind::LocalJump) v[1] += n.shape * Hop(e, n.jumps);
  }
}

// Punches and shakes fall to None, which makes FromValueFits refuse a start value for them.
TweenValueType ValueTypeOf(const TweenNode& n) {
  switch (n.kind) {
    case TweenKind::Value:
      return n.valueType;
    case TweenKind::Move:
    case TweenKind::LocalMove:
    case TweenKind::Jump:
    case TweenKind::LocalJump:
    case TweenKind::Scale:
    case TweenKind::RotateEuler:
    case TweenKind::LocalRotateEuler:
      return TweenValueType::Vec3;
    case TweenKind::Rotate:
    case TweenKind::LocalRotate:
      return TweenValueType::Quat;
    default:
      return TweenValueType::None;
  }
}

// Makes the given value the start and the current one the target. At x 5 with 2 given, the tween
// runs from 2 to 5, or from 7 to 5 when relative. The computed start is also returned in from.
void SwapForFrom(TweenNode& n, const float current[4], bool relative, float from[4]) {
  if (IsQuatKind(n.kind)) {
    Quat q = relative ? ToQuat(current) * ToQuat(n.given) : ToQuat(n.given);
    StoreQuat(q.Normalized(), from);
  } else {
    for (int c = 0; c < 4; ++c) {
      from[c] = (relative || n.relative) ? current[c] + n.given[c] : n.given[c];
      if (!(n.axisMask & (1u << c))) from[c] = current[c];
    }
  }
  std::copy(from, from + 4, n.start);
  // Overwrites given, so it must follow the computation of from.
  std::copy(current, current + 4, n.given);
  // What given holds now is an absolute value; left relative, CaptureStart would add it to start.
  n.relative = false;
  n.from = FromMode::Swapped;
}

bool FromValueFits(const TweenNode& n, TweenValueType type) {
  const TweenValueType expected = ValueTypeOf(n);
  return expected != TweenValueType::None &&
         (type == expected ||
          (expected == TweenValueType::Vec3 && (type == TweenValueType::Float || type == TweenValueType::Vec2)));
}

// Sets only where the tween begins; given is kept, so the end is still derived from it in
// CaptureStart.
void StartFromValue(TweenNode& n, TweenValueType type, const TweenValue& value, bool relative, const float current[4],
                    float from[4]) {
  std::copy(value.v, value.v + 4, from);
  // A Vec2 has no z, so z stays at the current one: directly, or as 0 to which the relative step
  // adds current.
  if (type == TweenValueType::Vec2 && ValueTypeOf(n) == TweenValueType::Vec3) from[2] = relative ? 0.0f : current[2];
  if (relative && type != TweenValueType::Quat)
    for (int c = 0; c < 4; ++c) from[c] += current[c];
  // Quaternion components cannot be chosen one by one, so the mask applies to the other types
  // only.
  if (type != TweenValueType::Quat)
    for (int c = 0; c < 4; ++c)
      if (!(n.axisMask & (1u << c))) from[c] = current[c];
  std::copy(from, from + 4, n.start);
  if (n.from == FromMode::None) n.from = FromMode::Given;  // an earlier From() keeps Swapped
}

}  // namespace eng::detail

#pragma once
// eng::Tween: makes tweens. Every factory returns a handle (eng/tween/tween_handle.h)
// for settings and control; the process-wide manager (eng/tween/tweens.h)
// owns and updates them in the frame's tween phase (Animate, order 100).
//
//   eng::Tween::Move(transform, {2, 0, 0}, 0.3f).SetEase(eng::Ease::OutBack);
//   eng::Tween::Scale(transform, 1.0f, 0.3f).From(0.7f);
//   auto seq = eng::Tween::Sequence();
//   seq.Append(eng::Tween::Move(t, a, 1)).AppendInterval(0.5f).AppendCallback([] { ... });
//
// Transform tweens are tagged with the transform and end silently when it is
// destroyed. Moves and jumps come in world (Move) and local (LocalMove)
// forms; rotations, scales, punches and shakes act on local values except
// Rotate/RotateZ (world rotation). A tween starts in the tween phase of the
// frame it is made in and advances from the next frame on, by game time
// (frozen at time scale 0) unless SetUpdate(true).
//
// One grammar for every tween: eng::Tween::<Verb>(target, to, duration).
// Tween is a namespace, so the modules that own other component types add
// their own overloads to it in their headers (Tween::Fade(spriteRenderer...)
// in eng/render/sprite_tweens.h, Tween::Color(graphic...) in eng/ui/ui_tween.h,
// Tween::Fade(clip...) in eng/anim/anim_tweens.h); this module knows none of
// them. They are built on the getter/setter form:
//   eng::Tween::To(this, [this] { return color(); }, [this](eng::Color c) { set_color(c); }, end, t);
// Passing the component as the target tags the tween with it and stops the
// tween (silently) once the component is gone, so capturing `this` is safe.
// Without a target nothing checks that the captured objects still live.
// Main thread only.
#include <type_traits>
#include <utility>

#include "eng/core/math.h"
#include "eng/tween/tween_handle.h"

namespace eng {

class Transform;

namespace detail {
template <class T> struct TweenValueTraits;
template <> struct TweenValueTraits<float> {
  static constexpr TweenValueType kType = TweenValueType::Float;
  static TweenValue Pack(float f) { return {{f, 0, 0, 0}}; }
  static float Unpack(const TweenValue& v) { return v.v[0]; }
};
template <> struct TweenValueTraits<Vec2> {
  static constexpr TweenValueType kType = TweenValueType::Vec2;
  static TweenValue Pack(Vec2 p) { return {{p.x, p.y, 0, 0}}; }
  static Vec2 Unpack(const TweenValue& v) { return {v.v[0], v.v[1]}; }
};
template <> struct TweenValueTraits<Vec3> {
  static constexpr TweenValueType kType = TweenValueType::Vec3;
  static TweenValue Pack(Vec3 p) { return {{p.x, p.y, p.z, 0}}; }
  static Vec3 Unpack(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2]}; }
};
template <> struct TweenValueTraits<Color> {
  static constexpr TweenValueType kType = TweenValueType::Color;
  static TweenValue Pack(Color c) { return {{c.r, c.g, c.b, c.a}}; }
  static Color Unpack(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }
};

TweenHandle MakeValueTween(TweenValueType type, TweenFunction<TweenValue()>&& getter,
                           TweenFunction<void(const TweenValue&)>&& setter, TweenValue end, float duration,
                           const Object* target);

template <class T, class G, class S>
TweenHandle MakeValue(const Object* target, G&& getter, S&& setter, T end, float duration) {
  using Traits = TweenValueTraits<T>;
  static_assert(std::is_convertible_v<std::invoke_result_t<std::decay_t<G>&>, T>,
                "the getter must return the tweened type (float, Vec2, Vec3 or Color)");
  static_assert(std::is_invocable_v<std::decay_t<S>&, T>, "the setter must take the tweened type");
  return MakeValueTween(Traits::kType, TweenFunction<TweenValue()>([g = std::forward<G>(getter)]() mutable {
                          return Traits::Pack(static_cast<T>(g()));
                        }),
                        TweenFunction<void(const TweenValue&)>(
                            [s = std::forward<S>(setter)](const TweenValue& v) mutable { s(Traits::Unpack(v)); }),
                        Traits::Pack(end), duration, target);
}
}  // namespace detail

namespace Tween {

// World position.
TweenHandle Move(Transform& t, Vec3 to, float duration);
TweenHandle MoveX(Transform& t, float x, float duration);
TweenHandle MoveY(Transform& t, float y, float duration);
TweenHandle LocalMove(Transform& t, Vec3 to, float duration);
TweenHandle LocalMoveX(Transform& t, float x, float duration);
TweenHandle LocalMoveY(Transform& t, float y, float duration);

// Hops `count` times on the way to `to`, each hop `power` units high above
// the straight path (world or local position).
TweenHandle Jump(Transform& t, Vec3 to, float power, int count, float duration);
TweenHandle LocalJump(Transform& t, Vec3 to, float power, int count, float duration);

// World or local rotation to a quaternion, the shortest way.
TweenHandle Rotate(Transform& t, Quat to, float duration);
TweenHandle LocalRotate(Transform& t, Quat to, float duration);
// To Euler angles in degrees (see RotateMode).
TweenHandle Rotate(Transform& t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle LocalRotate(Transform& t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
// The z angle only (the 2D rotation), x and y are kept.
TweenHandle RotateZ(Transform& t, float degrees, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle LocalRotateZ(Transform& t, float degrees, float duration, RotateMode mode = RotateMode::Fast);

// Local scale; the float form sets all three axes.
TweenHandle Scale(Transform& t, Vec3 to, float duration);
TweenHandle Scale(Transform& t, float to, float duration);

// Out to start + punch and back, swinging `vibrato` times a second with
// shrinking swings; elasticity in [0, 1] is how far each swing goes back past
// the start (0: never). Ends exactly at the start value.
TweenHandle PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
// punch in degrees per axis (2D: the z axis).
TweenHandle PunchRotation(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenHandle PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Random jitter around the start value: `vibrato` jolts a second, each up to
// `strength` (per axis) away, each direction the opposite of the last one
// turned by up to `randomness` degrees; with fadeOut the jolts shrink to
// nothing. Ends exactly at the start value. Random draws come from
// eng::Random::Current() when the shake is made, so a seeded run repeats.
// A float strength shakes x and y (position, scale) or z (rotation).
TweenHandle ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                          bool fadeOut = true);
TweenHandle ShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                          bool fadeOut = true);
TweenHandle ShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                          bool fadeOut = true);
TweenHandle ShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10, float randomness = 90,
                          bool fadeOut = true);
TweenHandle ShakeScale(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                       bool fadeOut = true);
TweenHandle ShakeScale(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                       bool fadeOut = true);

// Any float, Vec2, Vec3 or Color reached through a getter and a setter.
// The getter is read once, when the tween starts.
template <class G, class S> TweenHandle To(G&& getter, S&& setter, float end, float duration) {
  return detail::MakeValue<float>(nullptr, std::forward<G>(getter), std::forward<S>(setter), end, duration);
}
template <class G, class S> TweenHandle To(G&& getter, S&& setter, Vec2 end, float duration) {
  return detail::MakeValue<Vec2>(nullptr, std::forward<G>(getter), std::forward<S>(setter), end, duration);
}
template <class G, class S> TweenHandle To(G&& getter, S&& setter, Vec3 end, float duration) {
  return detail::MakeValue<Vec3>(nullptr, std::forward<G>(getter), std::forward<S>(setter), end, duration);
}
template <class G, class S> TweenHandle To(G&& getter, S&& setter, Color end, float duration) {
  return detail::MakeValue<Color>(nullptr, std::forward<G>(getter), std::forward<S>(setter), end, duration);
}
// The same, tagged with `target` and ending silently once it is destroyed:
// the form for components that tween their own values.
template <class G, class S> TweenHandle To(const Object* target, G&& getter, S&& setter, float end, float duration) {
  return detail::MakeValue<float>(target, std::forward<G>(getter), std::forward<S>(setter), end, duration);
}
template <class G, class S> TweenHandle To(const Object* target, G&& getter, S&& setter, Vec2 end, float duration) {
  return detail::MakeValue<Vec2>(target, std::forward<G>(getter), std::forward<S>(setter), end, duration);
}
template <class G, class S> TweenHandle To(const Object* target, G&& getter, S&& setter, Vec3 end, float duration) {
  return detail::MakeValue<Vec3>(target, std::forward<G>(getter), std::forward<S>(setter), end, duration);
}
template <class G, class S> TweenHandle To(const Object* target, G&& getter, S&& setter, Color end, float duration) {
  return detail::MakeValue<Color>(target, std::forward<G>(getter), std::forward<S>(setter), end, duration);
}

// A tween that only takes time: for OnComplete, or as a sequence step.
TweenHandle Delay(float seconds);
// Calls fn after `seconds` (game time); with a target, not at all once the
// target is destroyed.
template <class F>
requires std::is_invocable_v < std::decay_t<F>
& > TweenHandle DelayedCall(float seconds, F&& fn, const Object* target = nullptr) {
  TweenHandle h = Delay(seconds).OnComplete(std::forward<F>(fn));
  if (target) h.SetTarget(target);
  return h;
}

// An empty sequence to fill with Append, Join, Insert...
SequenceHandle Sequence();

}  // namespace Tween

}  // namespace eng

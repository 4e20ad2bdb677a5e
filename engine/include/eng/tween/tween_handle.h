#pragma once
// Handles to tweens and sequences: the fluent settings, the controls and the
// queries of one tween.
//
// A handle is (pool slot, generation), like eng::Handle: once its tween ends
// (completed and auto-killed, killed, or its target destroyed) the slot's
// generation moves on and the handle turns inert. Every call on an inert
// handle does nothing and every query answers "none" (false, 0), so a handle
// may be kept across frames and used after its tween is gone.
//
// Settings that shape how a tween starts (SetRelative, From, SetDelay,
// SetLoops) belong in the frame that creates it; the tween captures its
// start value when it first plays. A tween added to a sequence is driven by
// the sequence: control the sequence, not the nested tween.
// Main thread only.
#include <cstdint>
#include <type_traits>
#include <utility>

#include "eng/core/math.h"
#include "eng/tween/ease.h"
#include "eng/tween/tween_function.h"
#include "eng/tween/tween_tag.h"

namespace eng {

// What happens when a loop ends: start over, play backwards, or start over
// from where it ended (each loop adds the change again).
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// Euler rotations: Fast takes the shortest way (at most 180 degrees per
// axis); FastBeyond360 turns through the whole difference, so 0 to 720 spins
// twice.
enum class RotateMode : uint8_t { Fast, FastBeyond360 };

class TweenHandle;

namespace detail {
struct TweenRef {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  bool operator==(const TweenRef&) const = default;
};
enum class TweenEvent : uint8_t { Start, Update, StepComplete, Complete, Kill };
enum class TweenValueType : uint8_t { None, Float, Vec2, Vec3, Color, Quat };
// Up to four floats: a float, Vec2, Vec3, Color or Quat.
struct TweenValue {
  float v[4] = {0, 0, 0, 0};
};

void TweenSetDelay(TweenRef r, float seconds);
void TweenSetEase(TweenRef r, Ease ease, float overshootOrAmplitude, float period);
void TweenSetEaseCurve(TweenRef r, TweenFunction<float(float)>&& curve);
void TweenSetLoops(TweenRef r, int loops, LoopType type);
void TweenSetRelative(TweenRef r, bool relative);
void TweenSetId(TweenRef r, TweenId id);
void TweenSetTarget(TweenRef r, TweenTag tag);
void TweenSetUnscaled(TweenRef r, bool unscaled);
void TweenSetAutoKill(TweenRef r, bool autoKill);
void TweenSetCallback(TweenRef r, TweenEvent event, TweenFunction<void()>&& fn);
void TweenFrom(TweenRef r, bool relative);
void TweenFromValue(TweenRef r, TweenValueType type, TweenValue value, bool relative);

// Where a sequence step goes: at a given time, at the current end, at the
// start of the step added last, or before everything (the rest moves later).
enum class Placement : uint8_t { At, Append, Join, Prepend };

void SequenceInsert(TweenRef s, Placement where, float at, TweenRef child);
// Append or Prepend only.
void SequenceInterval(TweenRef s, Placement where, float seconds);
// At or Append only.
void SequenceInsertCallback(TweenRef s, Placement where, float at, TweenFunction<void()>&& fn);
}  // namespace detail

// Controls and queries shared by tweens and sequences.
class TweenControl {
public:
  // Not killed and not ended. A tween that completed is inactive once it was
  // auto-killed (the default).
  bool IsActive() const;
  // Active, not paused and not complete (waiting in its delay counts as playing).
  bool IsPlaying() const;
  // Reached its end and was kept (SetAutoKill(false)).
  bool IsComplete() const;
  // Part of a sequence.
  bool IsNested() const;
  bool IsSequence() const;
  // Seconds played, without the delay; one loop's worth or all loops.
  float Elapsed(bool includeLoops = true) const;
  // One loop, or all loops (infinity for endless loops); the delay is not counted.
  float Duration(bool includeLoops = true) const;
  // Elapsed / Duration in [0, 1] (of the current loop for endless loops).
  float ElapsedPercentage(bool includeLoops = true) const;
  int CompletedLoops() const;
  // The loop count as set (-1: endless).
  int Loops() const;
  float Delay() const;
  float ElapsedDelay() const;

  // Ends the tween. With complete, it first jumps to its end (end value,
  // OnComplete). OnKill is called either way.
  void Kill(bool complete = false) const;
  // Jumps to the end: end values, OnComplete, then auto-kill. Endless loops end
  // at the end value of the current loop. Sequence steps (callbacks, nested
  // tweens' callbacks) run only withCallbacks.
  void Complete(bool withCallbacks = false) const;
  void Pause() const;
  void Play() const;
  void TogglePause() const;
  // Back to the start values and playing again (from before the delay with
  // includeDelay). Works on a kept, completed tween too.
  void Restart(bool includeDelay = true) const;
  // Back to the start values, paused.
  void Rewind() const;
  // Jumps to `seconds` of played time (loops included) without running any
  // callback; paused unless andPlay.
  void Goto(float seconds, bool andPlay = false) const;

  explicit operator bool() const { return IsActive(); }
  bool operator==(const TweenControl& o) const { return ref_ == o.ref_; }
  detail::TweenRef ref() const { return ref_; }

protected:
  TweenControl() = default;
  explicit TweenControl(detail::TweenRef r) : ref_(r) {}
  detail::TweenRef ref_;
};

// The fluent settings; each returns the same handle so calls chain.
template <class Self> class TweenSettings : public TweenControl {
public:
  // Seconds to wait before the first loop (game time unless SetUpdate(true)).
  Self SetDelay(float seconds) {
    detail::TweenSetDelay(ref_, seconds);
    return self();
  }
  // One of the standard curves (default OutQuad; sequences default to Linear).
  Self SetEase(Ease ease, float overshootOrAmplitude = kEaseDefault, float period = kEaseDefault) {
    detail::TweenSetEase(ref_, ease, overshootOrAmplitude, period);
    return self();
  }
  // A custom curve: normalised time in [0, 1] to progress (0 at 0, 1 at 1).
  template <class F>
  requires std::is_invocable_r_v < float, std::decay_t<F>
  &, float > Self SetEase(F&& curve) {
    detail::TweenSetEaseCurve(ref_, TweenFunction<float(float)>(std::forward<F>(curve)));
    return self();
  }
  // loops: how many times to play (1 = once, -1 = endless).
  Self SetLoops(int loops, LoopType type = LoopType::Restart) {
    detail::TweenSetLoops(ref_, loops, type);
    return self();
  }
  // The end value is an offset from the start value.
  Self SetRelative(bool relative = true) {
    detail::TweenSetRelative(ref_, relative);
    return self();
  }
  Self SetId(const TweenId& id) {
    detail::TweenSetId(ref_, id);
    return self();
  }
  // Replaces the tag (by default the animated transform or object). An
  // object tag also ends the tween silently when that object is destroyed.
  Self SetTarget(TweenTag tag) {
    detail::TweenSetTarget(ref_, tag);
    return self();
  }
  // true: real (unscaled) time, so it runs while the game is paused.
  Self SetUpdate(bool unscaledTime) {
    detail::TweenSetUnscaled(ref_, unscaledTime);
    return self();
  }
  // false keeps the tween after it completes, for Restart or queries; kill it yourself.
  Self SetAutoKill(bool autoKill) {
    detail::TweenSetAutoKill(ref_, autoKill);
    return self();
  }

  // Once, when it first starts playing (after its delay).
  template <class F>
  requires std::is_invocable_v < std::decay_t<F>
  & > Self OnStart(F&& fn) { return On(detail::TweenEvent::Start, std::forward<F>(fn)); }
  // After every update that moved it.
  template <class F>
  requires std::is_invocable_v < std::decay_t<F>
  & > Self OnUpdate(F&& fn) { return On(detail::TweenEvent::Update, std::forward<F>(fn)); }
  // At the end of every loop.
  template <class F>
  requires std::is_invocable_v < std::decay_t<F>
  & > Self OnStepComplete(F&& fn) { return On(detail::TweenEvent::StepComplete, std::forward<F>(fn)); }
  // When the last loop ends (never for endless loops, unless completed by hand).
  template <class F>
  requires std::is_invocable_v < std::decay_t<F>
  & > Self OnComplete(F&& fn) { return On(detail::TweenEvent::Complete, std::forward<F>(fn)); }
  // When it is killed or auto-killed; not when its target was destroyed.
  template <class F>
  requires std::is_invocable_v < std::decay_t<F>
  & > Self OnKill(F&& fn) { return On(detail::TweenEvent::Kill, std::forward<F>(fn)); }

  // Plays from the given end value to the current one: the target jumps to
  // the end value now and tweens back. relative: the value is an offset from
  // the current one.
  Self From(bool relative = false) {
    detail::TweenFrom(ref_, relative);
    return self();
  }
  // Plays from `value` (applied now) to the end value. A float is accepted by
  // single-axis and uniform tweens as well as by float tweens.
  Self From(float value, bool relative = false) {
    return FromValue(detail::TweenValueType::Float, {{value, value, value, value}}, relative);
  }
  Self From(Vec2 value, bool relative = false) {
    return FromValue(detail::TweenValueType::Vec2, {{value.x, value.y, 0, 0}}, relative);
  }
  Self From(Vec3 value, bool relative = false) {
    return FromValue(detail::TweenValueType::Vec3, {{value.x, value.y, value.z, 0}}, relative);
  }
  Self From(Color value, bool relative = false) {
    return FromValue(detail::TweenValueType::Color, {{value.r, value.g, value.b, value.a}}, relative);
  }
  Self From(Quat value) {
    return FromValue(detail::TweenValueType::Quat, {{value.x, value.y, value.z, value.w}}, false);
  }

protected:
  using TweenControl::TweenControl;

private:
  Self self() const { return Self(ref_); }
  template <class F> Self On(detail::TweenEvent e, F&& fn) {
    detail::TweenSetCallback(ref_, e, TweenFunction<void()>(std::forward<F>(fn)));
    return self();
  }
  Self FromValue(detail::TweenValueType type, detail::TweenValue v, bool relative) {
    detail::TweenFromValue(ref_, type, v, relative);
    return self();
  }
};

class TweenHandle final : public TweenSettings<TweenHandle> {
public:
  TweenHandle() = default;  // inert
  // For the tween module itself.
  explicit TweenHandle(detail::TweenRef r) : TweenSettings(r) {}
};

// A timeline of tweens, intervals and callbacks, built in the frame it is
// made. Items are placed at times; Append places at the current end, Join at
// the start of the item added last, Insert at a given time. Items that share
// a time run in the order they were added. Sequences ease Linear by default.
class SequenceHandle final : public TweenSettings<SequenceHandle> {
public:
  SequenceHandle() = default;  // inert
  explicit SequenceHandle(detail::TweenRef r) : TweenSettings(r) {}

  // The tween (or sequence) must be new: not started, not in another sequence.
  // Endless loops inside a sequence play once.
  SequenceHandle Append(const TweenControl& tween) { return Put(detail::Placement::Append, 0, tween); }
  // Before everything else; the rest moves later by the tween's length.
  SequenceHandle Prepend(const TweenControl& tween) { return Put(detail::Placement::Prepend, 0, tween); }
  // At the start time of the item added last.
  SequenceHandle Join(const TweenControl& tween) { return Put(detail::Placement::Join, 0, tween); }
  SequenceHandle Insert(float atSeconds, const TweenControl& tween) {
    return Put(detail::Placement::At, atSeconds, tween);
  }
  // A pause at the end.
  SequenceHandle AppendInterval(float seconds) {
    detail::SequenceInterval(ref_, detail::Placement::Append, seconds);
    return *this;
  }
  // A pause at the start; the rest moves later.
  SequenceHandle PrependInterval(float seconds) {
    detail::SequenceInterval(ref_, detail::Placement::Prepend, seconds);
    return *this;
  }
  // A step at the current end: runs each time the playhead reaches it.
  template <class F>
  requires std::is_invocable_v < std::decay_t<F>
  & > SequenceHandle AppendCallback(F&& fn) {
    detail::SequenceInsertCallback(ref_, detail::Placement::Append, 0, TweenFunction<void()>(std::forward<F>(fn)));
    return *this;
  }
  template <class F>
  requires std::is_invocable_v < std::decay_t<F>
  & > SequenceHandle InsertCallback(float atSeconds, F&& fn) {
    detail::SequenceInsertCallback(ref_, detail::Placement::At, atSeconds, TweenFunction<void()>(std::forward<F>(fn)));
    return *this;
  }

  operator TweenHandle() const { return TweenHandle(ref_); }  // NOLINT: a sequence is a tween

private:
  SequenceHandle Put(detail::Placement where, float at, const TweenControl& tween) {
    detail::SequenceInsert(ref_, where, at, tween.ref());
    return *this;
  }
};

}  // namespace eng

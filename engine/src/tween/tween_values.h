#pragma once
// Value application by kind (private to the tween module): what each kind
// of tween reads from and writes to its transform, how it captures its start
// and which value it takes at a point of its curve. No callbacks run here;
// getters and setters of value tweens are the manager's (they may throw).
#include "eng/scene/transform.h"
#include "tween/tween_node.h"

namespace eng::detail {

inline bool IsQuatKind(TweenKind k) { return k == TweenKind::Rotate || k == TweenKind::LocalRotate; }
inline Transform* TransformOf(const TweenNode& n) { return static_cast<Transform*>(n.target.get()); }

// The transform's current value of what the node animates.
void ReadTransform(const TweenNode& n, const Transform& t, float out[4]);
// Writes v (only the axes of the node's mask).
void WriteTransform(const TweenNode& n, Transform& t, const float v[4]);

// At start: start (unless From() set it), end and change from the current value.
void CaptureStart(TweenNode& n, const float current[4]);
// The value at eased progress e of `loop` (Incremental loops add a change per loop).
void Evaluate(const TweenNode& n, int loop, float e, float out[4]);

// Kinds whose value is start + change x e (Evaluate's plain case), inline for the update.
inline bool IsLerpKind(TweenKind k) {
  return k == TweenKind::Value || k == TweenKind::Move || k == TweenKind::LocalMove || k == TweenKind::Scale ||
         k == TweenKind::RotateEuler || k == TweenKind::LocalRotateEuler || k == TweenKind::Delay;
}
// One branch on e for all four components, so the loops vectorize.
inline void EvaluateLerp(const TweenNode& n, int loop, float e, float v[4]) {
  if (e == 1.0f) {
    for (int c = 0; c < 4; ++c) v[c] = n.end[c];
  } else if (e == 0.0f) {
    for (int c = 0; c < 4; ++c) v[c] = n.start[c];
  } else {
    for (int c = 0; c < 4; ++c) v[c] = n.start[c] + n.change[c] * e;
  }
  if (n.loopType == LoopType::Incremental) {
    const float k = static_cast<float>(loop);
    for (int c = 0; c < 4; ++c) v[c] += n.change[c] * k;
  }
}

// What From() takes for this kind; None where From() does not apply.
TweenValueType ValueTypeOf(const TweenNode& n);
// From(): the start value to jump to; `given` then holds the end (current).
void SwapForFrom(TweenNode& n, const float current[4], bool relative, float from[4]);
// From(value): whether a value of `type` fits, and the start value to jump to.
bool FromValueFits(const TweenNode& n, TweenValueType type);
void StartFromValue(TweenNode& n, TweenValueType type, const TweenValue& value, bool relative, const float current[4],
                    float from[4]);

}  // namespace eng::detail

// The update, and moving one node in time: start, ease, apply, finish.
#include <algorithm>
#include <cmath>

#include "eng/core/log.h"
#include "eng/core/time.h"
#include "tween/tween_manager.h"
#include "tween/tween_timing.h"
#include "tween/tween_values.h"

namespace eng::detail {

// Walks the active list by position up to the length it had on entry, so entries that callbacks
// append wait for a later update. Each node passes the same gates in turn: skip tests, links,
// delay, the lean steps, and only then the full Goto.
void TweenManager::Update(float dt, float unscaledDt) {
  Busy busy(*this);
  const int frame = Time::frameCount();
  const size_t count = active_.size();
  for (size_t k = 0; k < count; ++k) {
    const uint32_t i = active_[k];
    TweenNode& n = At(i);
    // A nested node is moved by its sequence through DriveChild; advancing it here as well would
    // count its time twice.
    if (!n.live() || n.nested() || n.paused || n.complete) continue;
    if (!n.linksAlive()) {
      KillSilently(i);
      continue;
    }
    // Made during this frame: start now, advance from the next frame on.
    double d = n.createdFrame == frame ? 0.0 : static_cast<double>(n.unscaled ? unscaledDt : dt);
    // Written as a negated test so that a NaN step becomes 0 along with a negative one.
    if (!(d > 0)) d = 0;
    // Time left over from the delay goes into play: with a delay of 0.5, 0.45 elapsed and a step
    // of 0.1, the sum 0.55 leaves d at 0.05. Stopping within kTimeEps short of the delay counts as
    // done, with d held at 0.
    if (n.delayElapsed < n.delay) {
      n.delayElapsed += d;
      if (n.delayElapsed < n.delay - kTimeEps) continue;
      d = std::max(0.0, n.delayElapsed - n.delay);
      n.delayElapsed = n.delay;
    }
    // Nothing moves at time scale 0; leave the target alone.
    if (d == 0 && n.started && !n.needStartSteps) continue;
    bool applied;
    // Nothing to finish or call back on either lean step.
    if (LeanStep(i, n.elapsed + d, true, applied) || LeanSequenceStep(i, n.elapsed + d, true, applied)) continue;
    // Callbacks run inside Goto and can kill this node, so the generation is noted first and
    // matched before complete is read.
    const uint32_t generation = n.generation;
    if (!Goto(i, n.elapsed + d, true, true)) continue;
    if (Live(i, generation) && n.complete && n.autoKill) KillNow(i, true);
  }
}

// Null means the target is gone and the kill has gone to the root of the tree, so the caller must
// stop.
Transform* TweenManager::TransformOrEnd(uint32_t index) {
  Transform* tr = TransformOf(At(index));
  if (!tr) KillSilently(RootOf(index));
  return tr;
}

bool TweenManager::ReadCurrent(uint32_t index, float out[4]) {
  TweenNode& n = At(index);
  out[0] = out[1] = out[2] = out[3] = 0;
  if (n.kind == TweenKind::Delay || n.kind == TweenKind::Sequence) return true;
  if (n.kind == TweenKind::Value) {
    const TweenCold& cold = ColdAt(index);
    if (!cold.getter) return true;
    return Guard(index, "tween getter", [&] {
      const TweenValue v = cold.getter();
      std::copy(v.v, v.v + 4, out);
    });
  }
  Transform* tr = TransformOrEnd(index);
  if (!tr) return false;
  ReadTransform(n, *tr, out);
  return true;
}

// Marks the node started before any getter runs, then records where it begins. ResetForReplay
// clears the mark, so an Incremental sequence loop makes its children read their current values
// again.
bool TweenManager::Startup(uint32_t index) {
  TweenNode& n = At(index);
  n.started = true;
  if (n.kind == TweenKind::Sequence) {
    LayOut(index);
    n.playhead = 0;
    n.seqLoop = 0;
    n.elapsed = 0;
    n.needStartSteps = true;
  } else if (n.kind != TweenKind::Delay) {
    float current[4];
    if (!ReadCurrent(index, current)) return false;
    CaptureStart(n, current);
  }
  // Tested only after LayOut, which can still lengthen a sequence.
  if (!n.nested() && n.runLoops < 0 && n.duration <= kTimeEps) {
    // An endless loop of nothing would spin forever inside one update.
    Log::Warning("tween: endless loops on a tween or sequence of no length; it plays once");
    n.runLoops = 1;
  }
  return true;
}

bool TweenManager::Apply(uint32_t index, int loop, double t) {
  TweenNode& n = At(index);
  if (n.kind == TweenKind::Delay) return true;
  float tt = static_cast<float>(t);
  // Odd yoyo loops run backwards: loop 1 at t 0.25 is eased as 0.75.
  if (n.loopType == LoopType::Yoyo && (loop & 1)) tt = 1.0f - tt;
  bool ok = true;
  // The ends bypass the curve, so a loop lands exactly on 0 or 1.
  const float e = tt <= 0.0f ? 0.0f : tt >= 1.0f ? 1.0f : EaseOf(index, tt, ok);
  if (!ok) return false;
  TweenValue v;
  if (IsLerpKind(n.kind)) EvaluateLerp(n, loop, e, v.v);
  else Evaluate(n, loop, e, v.v);
  return Write(index, v);
}

bool TweenManager::Finish(uint32_t index, uint32_t generation, bool atEnd, bool own) {
  TweenNode& n = At(index);
  if (!atEnd) {
    n.complete = false;
  } else if (!n.complete) {
    // Set before the call, so OnComplete fires once per arrival; moving back off the end clears
    // it.
    n.complete = true;
    if (own && (n.callbacks & kCallComplete) && !Call(index, TweenEvent::Complete, "tween OnComplete")) return false;
  }
  return Live(index, generation);
}

bool TweenManager::Goto(uint32_t index, double to, bool own, bool inner) {
  TweenNode& n = At(index);
  const uint32_t generation = n.generation;
  if (bool applied; LeanStep(index, to, own, applied)) return applied && Live(index, generation);
  if (!n.started && !Startup(index)) return false;
  if (!Live(index, generation)) return false;
  if (own && !n.startFired) {
    // Set first, so a Goto made from inside OnStart cannot fire it again.
    n.startFired = true;
    if ((n.callbacks & kCallStart) && !Call(index, TweenEvent::Start, "tween OnStart")) return false;
  }
  if (n.kind == TweenKind::Sequence) {
    if (bool applied; LeanSequenceStep(index, to, inner, applied)) return applied && Live(index, generation);
    return GotoSequence(index, to, own, inner);
  }

  const double total = Total(n);
  // Loops finished so far matter only to OnStepComplete; the rest of the
  // timing is one division (InsideLoop) on most frames.
  const bool steps = own && (n.callbacks & kCallStepComplete);
  long before = 0;
  // With no length, LoopsDone reports every loop done at elapsed 0; counting from 0 instead lets
  // three zero-length loops give three OnStepComplete calls.
  if (steps) before = n.complete ? LoopsDone(n, total) : (n.duration <= 0 ? 0 : LoopsDone(n, n.elapsed));
  int loop;
  double t;
  if (!InsideLoop(n, to, loop, t)) {
    double q;
    to = SnapRatio(n, std::clamp(to, 0.0, total), q);
    LoopAtRatio(n, to, q, loop, t);
  }
  n.elapsed = to;
  if (!Apply(index, loop, t)) return false;
  if (own && (n.callbacks & kCallUpdate) && !Call(index, TweenEvent::Update, "tween OnUpdate")) return false;
  if (steps) {
    const long after = LoopsDone(n, to);
    for (long k = before; k < after && k < before + kMaxWrapsPerUpdate; ++k)
      if (!Call(index, TweenEvent::StepComplete, "tween OnStepComplete")) return false;
  }
  return Finish(index, generation, n.runLoops >= 0 && to >= total, own);
}

}  // namespace eng::detail

// Control of one top-level node (by handle, or for each node a bulk call
// matched), and From().
#include <algorithm>

#include "eng/core/time.h"
#include "tween/tween_manager.h"
#include "tween/tween_timing.h"
#include "tween/tween_values.h"

namespace eng::detail {

void TweenManager::Kill(uint32_t index, bool complete) {
  Busy busy(*this);
  // Complete may already have killed the node through autoKill, or a callback may have. The
  // generation taken here then no longer matches, so OnKill does not run a second time.
  const uint32_t generation = At(index).generation;
  if (complete) Complete(index, false);
  if (Live(index, generation)) KillNow(index, true);
}

void TweenManager::Complete(uint32_t index, bool withCallbacks) {
  Busy busy(*this);
  TweenNode& n = At(index);
  const uint32_t generation = n.generation;
  if (n.complete) return;
  ++n.epoch;
  // An endless node needs a finite loop count before it has an end. In loop 1 of a Yoyo (counted
  // from 0, so a backward one) this gives 1 + 1 + 1 = 3 loops; in loop 2 it gives 3 as well.
  // Restart puts the endless count back.
  if (n.runLoops < 0) {
    int loop = 0;
    double t = 0;
    if (n.started) LoopAt(n, n.elapsed, loop, t);
    // End on the end value: a backward yoyo loop finishes with one more forward one.
    n.runLoops = loop + 1 + ((n.loopType == LoopType::Yoyo && (loop & 1)) ? 1 : 0);
  }
  n.delayElapsed = n.delay;
  // The node's own callbacks run either way; withCallbacks governs only those of sequence steps
  // and nested nodes.
  if (!Goto(index, Total(n), true, withCallbacks)) return;
  if (Live(index, generation) && n.complete && n.autoKill) KillNow(index, true);
}

void TweenManager::Restart(uint32_t index, bool includeDelay) {
  Busy busy(*this);
  TweenNode& n = At(index);
  ++n.epoch;
  n.runLoops = n.loops;
  if (n.started && n.runLoops < 0 && n.duration <= kTimeEps) n.runLoops = 1;
  if (n.started && !Goto(index, 0, false, false)) return;
  n.elapsed = 0;
  n.complete = false;
  n.paused = false;
  n.delayElapsed = includeDelay ? 0 : n.delay;
  n.createdFrame = Time::frameCount();
  // The jump back to 0 fired no step callbacks, so the steps at time 0 are left for the next
  // drive.
  if (n.kind == TweenKind::Sequence && n.started) n.needStartSteps = true;
}

void TweenManager::Rewind(uint32_t index) {
  Busy busy(*this);
  const uint32_t generation = At(index).generation;
  Restart(index, true);
  // Set after Restart, which clears the flag. The setter that Restart runs may have killed the
  // node, hence the check.
  if (Live(index, generation)) At(index).paused = true;
}

void TweenManager::GotoTime(uint32_t index, double seconds, bool andPlay) {
  Busy busy(*this);
  TweenNode& n = At(index);
  const uint32_t generation = n.generation;
  ++n.epoch;
  // The negated test turns NaN into 0 along with negative times.
  if (!(seconds > 0)) seconds = 0;
  if (!Goto(index, seconds, false, false)) return;
  n.delayElapsed = n.delay;
  n.paused = !andPlay;
  if (Live(index, generation) && n.complete && n.autoKill) KillNow(index, true);
}

void TweenManager::From(uint32_t index, bool relative) {
  Busy busy(*this);
  TweenNode& n = At(index);
  if (n.started) return Misuse("From() on a tween that already started: call it in the frame you make the tween");
  if (ValueTypeOf(n) == TweenValueType::None)
    return Misuse("From() applies to value, move, jump, rotate and scale tweens only");
  float current[4];
  // Reading can run the user's getter; if that fails, the swap and the write are both skipped.
  if (!ReadCurrent(index, current)) return;
  float from[4];
  SwapForFrom(n, current, relative, from);
  // Written now and not at the first update, so the object already shows the start value in this
  // frame.
  Write(index, from);
}

void TweenManager::FromValue(uint32_t index, TweenValueType type, const TweenValue& value, bool relative) {
  Busy busy(*this);
  TweenNode& n = At(index);
  if (n.started) return Misuse("From() on a tween that already started: call it in the frame you make the tween");
  if (!FromValueFits(n, type)) return Misuse("From(value): the value's type does not match what the tween animates");
  float current[4];
  if (!ReadCurrent(index, current)) return;
  float from[4];
  StartFromValue(n, type, value, relative, current, from);
  Write(index, from);
}

}  // namespace eng::detail

/*
 * Turns calls on tween handles into work on the pooled nodes behind them. Each call first resolves
 * its reference through TweenManager::Resolve, so a handle whose tween was killed or whose linked
 * object is gone has no effect, or answers false or 0. Plain settings are written straight to the
 * node or its cold record, while From, callbacks and sequence steps go on to the manager. Playback
 * control such as Kill, Pause and Goto also passes through TopLevel, because a nested node is
 * moved by its sequence. The delay, relative mode and From have to be set before the tween starts.
 */
#include "eng/tween/tween_handle.h"

#include <cmath>
#include <limits>

#include "eng/core/log.h"
#include "tween/tween_manager.h"
#include "tween/tween_timing.h"

namespace eng {
namespace detail {
namespace {

TweenManager& M() { return TweenManager::Instance(); }

// The index is written only when the node resolves, so callers must not read it after a nullptr.
TweenNode* Node(TweenRef r, uint32_t* index = nullptr) { return M().Resolve(r, index); }

// The node behind r when it is top-level; a nested one is controlled by its
// sequence, so the call is refused with a log line.
TweenNode* TopLevel(TweenRef r, uint32_t& index, const char* call) {
  TweenNode* n = Node(r, &index);
  if (!n) return nullptr;
  if (n->nested()) {
    Log::Error(std::string("tween: ") + call +
               " on a tween inside a sequence does nothing; control the sequence instead");
    return nullptr;
  }
  return n;
}

}  // namespace

void TweenSetDelay(TweenRef r, float seconds) {
  TweenNode* n = Node(r);
  if (!n) return;
  if (n->started) return TweenManager::Misuse("SetDelay on a tween that already started does nothing");
  // NaN, infinity and negative seconds all mean no delay.
  n->delay = (std::isfinite(seconds) && seconds > 0) ? seconds : 0.0;
}

void TweenSetEase(TweenRef r, Ease ease, float overshootOrAmplitude, float period) {
  uint32_t i;
  if (TweenNode* n = Node(r, &i)) {
    // A value outside the enum (a cast) plays as Linear, like EvaluateEase.
    const bool known = static_cast<int>(ease) <= kBuiltInEaseCount;
    // Custom is kept only when a curve is already stored. Without one, EaseOf would use Custom as
    // an index into kEaseCurves.
    n->ease = (!known || (ease == Ease::Custom && !M().ColdAt(i).curve)) ? Ease::Linear : ease;
    n->easeA = overshootOrAmplitude;
    n->easeB = period;
  }
}

void TweenSetEaseCurve(TweenRef r, TweenFunction<float(float)>&& curve) {
  uint32_t i;
  if (TweenNode* n = Node(r, &i)) {
    TweenCold& c = M().ColdAt(i);
    c.curve = std::move(curve);
    // Tests the stored curve, since the parameter has been moved from. An empty function takes the
    // tween to Linear, not back to the ease it had before.
    n->ease = c.curve ? Ease::Custom : Ease::Linear;
  }
}

void TweenSetLoops(TweenRef r, int loops, LoopType type) {
  TweenNode* n = Node(r);
  if (!n) return;
  if (loops == 0) loops = 1;
  // Any negative count means endless, so -5 is stored as -1.
  if (loops < -1) loops = -1;
  n->loops = loops;
  n->runLoops = loops;
  n->loopType = type;
  if (n->nested() && loops < 0) {
    Log::Warning("tween: a tween with endless loops inside a sequence plays once");
    // Only the count as played changes; Loops() still reports -1.
    n->runLoops = 1;
  }
}

void TweenSetRelative(TweenRef r, bool relative) {
  TweenNode* n = Node(r);
  if (!n) return;
  if (n->started) return TweenManager::Misuse("SetRelative on a tween that already started does nothing");
  // After the swap `given` holds the end value, and a changed flag would have it read as an
  // offset.
  if (n->from == FromMode::Swapped)
    return TweenManager::Misuse("SetRelative after From() does nothing: call it before From()");
  n->relative = relative;
}

void TweenSetId(TweenRef r, TweenId id) {
  uint32_t i;
  if (Node(r, &i)) M().ColdAt(i).id = std::move(id);
}

void TweenSetTarget(TweenRef r, TweenTag tag) {
  TweenNode* n = Node(r);
  if (!n) return;
  // The number is what it is found by; an object-made tag also links the
  // tween to that object's life. The target's own link stays either way.
  n->tag = tag.value();
  // If linked() is true but the object has died, the link counts as broken and the handle stops
  // resolving at once.
  n->owner = TweenLink(tag.link(), tag.linked());
}

void TweenSetUnscaled(TweenRef r, bool unscaled) {
  if (TweenNode* n = Node(r)) n->unscaled = unscaled;
}

void TweenSetAutoKill(TweenRef r, bool autoKill) {
  if (TweenNode* n = Node(r)) n->autoKill = autoKill;
}

void TweenSetCallback(TweenRef r, TweenEvent event, TweenFunction<void()>&& fn) {
  uint32_t i;
  if (!Node(r, &i)) return;
  M().SetCallback(i, TweenManager::SlotOf(event), std::move(fn));
}

void TweenFrom(TweenRef r, bool relative) {
  uint32_t i;
  if (Node(r, &i)) M().From(i, relative);
}

void TweenFromValue(TweenRef r, TweenValueType type, TweenValue value, bool relative) {
  uint32_t i;
  if (Node(r, &i)) M().FromValue(i, type, value, relative);
}

void SequenceInsert(TweenRef s, Placement where, float at, TweenRef child) {
  uint32_t i;
  if (Node(s, &i)) {
    // Holds compaction off until Insert is done, so no slot it works on is released midway.
    TweenManager::Busy busy(M());
    M().Insert(i, where, at, child);
  }
}

void SequenceInterval(TweenRef s, Placement where, float seconds) {
  uint32_t i;
  if (Node(s, &i)) M().Interval(i, where, seconds);
}

void SequenceInsertCallback(TweenRef s, Placement where, float at, TweenFunction<void()>&& fn) {
  uint32_t i;
  if (Node(s, &i)) M().InsertCallback(i, where, at, std::move(fn));
}

}  // namespace detail

using detail::TweenManager;
using detail::TweenNode;

// Turns false as soon as a linked object dies, before an update has removed the node.
bool TweenControl::IsActive() const { return detail::Node(ref_) != nullptr; }

bool TweenControl::IsPlaying() const {
  const TweenNode* n = detail::Node(ref_);
  return n && detail::M().IsPlaying(*n);
}

bool TweenControl::IsComplete() const {
  const TweenNode* n = detail::Node(ref_);
  return n && n->complete;
}

bool TweenControl::IsNested() const {
  const TweenNode* n = detail::Node(ref_);
  return n && n->nested();
}

bool TweenControl::IsSequence() const {
  const TweenNode* n = detail::Node(ref_);
  return n && n->kind == detail::TweenKind::Sequence;
}

float TweenControl::Elapsed(bool includeLoops) const {
  const TweenNode* n = detail::Node(ref_);
  if (!n) return 0;
  if (includeLoops) return static_cast<float>(n->elapsed);
  // A finished node reports a full loop; the subtraction below would give 0 once all its loops
  // count as completed.
  if (n->complete) return static_cast<float>(n->duration);
  const double done = static_cast<double>(detail::CompletedLoops(*n)) * n->duration;
  // With 2 s loops and 5 s elapsed, two loops are done and 5 - 4 = 1 s remains. The time also
  // counts up in a backward Yoyo loop.
  return static_cast<float>(std::max(0.0, n->elapsed - done));
}

float TweenControl::Duration(bool includeLoops) const {
  const TweenNode* n = detail::Node(ref_);
  if (!n) return 0;
  return static_cast<float>(includeLoops ? detail::Total(*n) : n->duration);
}

float TweenControl::ElapsedPercentage(bool includeLoops) const {
  const TweenNode* n = detail::Node(ref_);
  if (!n) return 0;
  if (n->complete) return 1;
  const double total = detail::Total(*n);
  // For three loops of 2 s at 5 s elapsed this gives 5 / 6, about 0.83, while the share of the
  // present loop below is 1 / 2 = 0.5. A total that is not finite falls through to that share.
  if (includeLoops && std::isfinite(total)) return total > 0 ? static_cast<float>(n->elapsed / total) : 0.0f;
  if (n->duration <= 0) return 0;
  return Elapsed(false) / static_cast<float>(n->duration);
}

int TweenControl::CompletedLoops() const {
  const TweenNode* n = detail::Node(ref_);
  return n ? detail::CompletedLoops(*n) : 0;
}

int TweenControl::Loops() const {
  const TweenNode* n = detail::Node(ref_);
  return n ? n->loops : 0;
}

float TweenControl::Delay() const {
  const TweenNode* n = detail::Node(ref_);
  return n ? static_cast<float>(n->delay) : 0.0f;
}

float TweenControl::ElapsedDelay() const {
  const TweenNode* n = detail::Node(ref_);
  return n ? static_cast<float>(n->delayElapsed) : 0.0f;
}

void TweenControl::Kill(bool complete) const {
  uint32_t i;
  // With complete set the tween first goes to its end, and the callbacks of sequence steps stay
  // silent on the way.
  if (detail::TopLevel(ref_, i, "Kill")) detail::M().Kill(i, complete);
}

void TweenControl::Complete(bool withCallbacks) const {
  uint32_t i;
  if (detail::TopLevel(ref_, i, "Complete")) detail::M().Complete(i, withCallbacks);
}

void TweenControl::Pause() const {
  uint32_t i;
  // Pausing a sequence needs no walk over its steps, since IsPlaying looks at the root's flag
  // only.
  if (detail::TopLevel(ref_, i, "Pause")) detail::M().SetPaused(i, true);
}

void TweenControl::Play() const {
  uint32_t i;
  if (detail::TopLevel(ref_, i, "Play")) detail::M().SetPaused(i, false);
}

void TweenControl::TogglePause() const {
  uint32_t i;
  if (TweenNode* n = detail::TopLevel(ref_, i, "TogglePause")) detail::M().SetPaused(i, !n->paused);
}

void TweenControl::Restart(bool includeDelay) const {
  uint32_t i;
  // Also lifts a pause, whereas Rewind leaves the tween paused at 0.
  if (detail::TopLevel(ref_, i, "Restart")) detail::M().Restart(i, includeDelay);
}

void TweenControl::Rewind() const {
  uint32_t i;
  if (detail::TopLevel(ref_, i, "Rewind")) detail::M().Rewind(i);
}

void TweenControl::Goto(float seconds, bool andPlay) const {
  uint32_t i;
  // The time includes loops but not the delay: with 2 s loops, 5 seconds lands 1 s into the third
  // loop.
  if (detail::TopLevel(ref_, i, "Goto")) detail::M().GotoTime(i, seconds, andPlay);
}

}  // namespace eng

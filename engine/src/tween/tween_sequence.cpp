// Sequences: placing steps (Placement) and driving the nested nodes and
// callback steps as the playhead moves.
#include <algorithm>
#include <cmath>

#include "eng/core/log.h"
#include "tween/tween_manager.h"
#include "tween/tween_timing.h"

namespace eng::detail {

// ---------------------------------------------------------------- building

bool TweenManager::CanTakeSteps(const TweenNode& s, const char* what) {
  if (s.kind != TweenKind::Sequence) {
    Misuse(what);
    return false;
  }
  if (s.started) {
    Misuse("a sequence takes steps only before it starts: build it in the frame you make it");
    return false;
  }
  return true;
}

double TweenManager::Place(uint32_t seq, Placement where, double at, double span) {
  TweenNode& s = At(seq);
  switch (where) {
    case Placement::Append:
      return s.duration;
    case Placement::Join:
      return s.lastAt;
    case Placement::Prepend:
      for (uint32_t it = s.firstItem; it != kNoIndex; it = ItemAt(it).next) ItemAt(it).at += span;
      s.duration += span;
      s.lastAt += span;
      return 0;
    case Placement::At:
      break;
  }
  return std::isfinite(at) ? std::max(0.0, at) : 0.0;
}

void TweenManager::Link(uint32_t seq, uint32_t it, Placement where) {
  TweenNode& s = At(seq);
  SequenceItem& item = ItemAt(it);
  if (where == Placement::Prepend) {
    item.next = s.firstItem;
    if (s.firstItem != kNoIndex) ItemAt(s.firstItem).prev = it;
    s.firstItem = it;
    if (s.lastItem == kNoIndex) s.lastItem = it;
  } else {
    item.prev = s.lastItem;
    if (s.lastItem != kNoIndex) ItemAt(s.lastItem).next = it;
    s.lastItem = it;
    if (s.firstItem == kNoIndex) s.firstItem = it;
  }
}

void TweenManager::Insert(uint32_t seq, Placement where, double at, TweenRef childRef) {
  TweenNode& s = At(seq);
  if (!CanTakeSteps(s, "only a sequence takes steps")) return;
  uint32_t ci = kNoIndex;
  TweenNode* c = Resolve(childRef, &ci);
  if (!c) return Misuse("the tween added to a sequence is no longer active");
  if (c->nested()) return Misuse("the tween added to a sequence is already part of a sequence");
  if (c->started) return Misuse("the tween added to a sequence already started: add tweens in the frame you make them");
  for (uint32_t k = seq; k != kNoIndex; k = At(k).parent)
    if (k == ci) return Misuse("a sequence cannot contain itself");
  if (c->loops < 0) {
    Log::Warning("tween: a tween with endless loops inside a sequence plays once");
    c->runLoops = 1;
  }
  const double span = Span(*c);
  const double place = Place(seq, where, at, span);
  const uint32_t it = pool_.AllocItem();
  SequenceItem& item = ItemAt(it);
  item.at = place;
  item.child = ci;
  Link(seq, it, where);
  c->parent = seq;
  s.lastAt = place;
  s.duration = std::max(s.duration, place + span);
  dirty_ = true;  // the child's entry in the active list goes at the next compaction
}

void TweenManager::Interval(uint32_t seq, Placement where, double seconds) {
  TweenNode& s = At(seq);
  if (!CanTakeSteps(s, "only a sequence takes intervals")) return;
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  // Join then places at an appended interval's start; a prepended one only
  // moves the step added last (with all the others) later.
  const double place = Place(seq, where, 0, seconds);
  if (where == Placement::Append) s.lastAt = place;
  s.duration = std::max(s.duration, place + seconds);
}

void TweenManager::InsertCallback(uint32_t seq, Placement where, double at, TweenFunction<void()>&& fn) {
  TweenNode& s = At(seq);
  if (!CanTakeSteps(s, "only a sequence takes callbacks")) return;
  const double place = Place(seq, where, at, 0);
  const uint32_t it = pool_.AllocItem();
  SequenceItem& item = ItemAt(it);
  item.at = place;
  item.callback = std::move(fn);
  Link(seq, it, where);
  s.lastAt = place;
  s.duration = std::max(s.duration, place);
}

void TweenManager::LayOut(uint32_t seq) {
  TweenNode& s = At(seq);
  // Flat: only plain tweens of one loop and no delay, in time order, none
  // overlapping the one before. Then a playhead inside one step touches no
  // other step (see FlatStep).
  bool flat = true;
  double end = 0;
  for (uint32_t it = s.firstItem; it != kNoIndex; it = ItemAt(it).next) {
    const SequenceItem& item = ItemAt(it);
    if (item.child == kNoIndex) {
      flat = false;
      continue;
    }
    TweenNode& c = At(item.child);
    if (c.kind == TweenKind::Sequence) LayOut(item.child);
    s.duration = std::max(s.duration, item.at + Span(c));
    flat = flat && c.kind != TweenKind::Sequence && c.delay == 0 && c.runLoops == 1 && item.at >= end - kTimeEps;
    end = std::max(end, item.at + Span(c));
  }
  s.flat = flat;
  s.cursor = kNoIndex;
}

// ---------------------------------------------------------------- driving

double TweenManager::HeadAt(uint32_t seq, int loop, double t, bool& ok) {
  TweenNode& s = At(seq);
  double tt = (s.loopType == LoopType::Yoyo && (loop & 1)) ? 1.0 - t : t;
  double e;
  if (tt <= 0) {
    e = 0;
  } else if (tt >= 1) {
    e = 1;
  } else if (s.ease == Ease::Linear) {
    e = tt;  // in double: sequence steps sit at exact times
  } else {
    e = EaseOf(seq, static_cast<float>(tt), ok);
  }
  return std::clamp(e * s.duration, 0.0, s.duration);
}

bool TweenManager::GotoSequence(uint32_t index, double to, bool own, bool inner) {
  TweenNode& s = At(index);
  const uint32_t generation = s.generation;
  const double total = Total(s);
  double q;
  to = SnapRatio(s, std::clamp(to, 0.0, total), q);
  if (s.needStartSteps) {
    s.needStartSteps = false;
    if (!Drive(index, s.playhead, s.playhead, inner, true)) return false;
  }
  int loop;
  double t;
  LoopAtRatio(s, to, q, loop, t);
  if (loop < s.seqLoop) {
    // Back over loop boundaries (Restart, Goto): rewind quietly, then replay forward.
    if (!Drive(index, s.playhead, 0, false, false)) return false;
    s.seqLoop = 0;
  }
  int wraps = 0;
  while (s.seqLoop < loop) {
    const double loopEnd = (s.loopType == LoopType::Yoyo && (s.seqLoop & 1)) ? 0.0 : s.duration;
    if (!Drive(index, s.playhead, loopEnd, inner, false)) return false;
    if (own && (s.callbacks & kCallStepComplete) && !Call(index, TweenEvent::StepComplete, "tween OnStepComplete"))
      return false;
    ++s.seqLoop;
    if (++wraps >= kMaxWrapsPerUpdate && s.seqLoop < loop) s.seqLoop = loop;
    if (!BeginLoop(index, inner)) return false;
  }
  bool ok = true;
  const double head = HeadAt(index, loop, t, ok);
  if (!ok) return false;
  if (!Drive(index, s.playhead, head, inner, false)) return false;
  s.elapsed = to;
  if (own && (s.callbacks & kCallUpdate) && !Call(index, TweenEvent::Update, "tween OnUpdate")) return false;
  const bool atEnd = s.runLoops >= 0 && to >= total;
  if (atEnd && !s.complete && own && (s.callbacks & kCallStepComplete) &&
      !Call(index, TweenEvent::StepComplete, "tween OnStepComplete"))
    return false;
  return Finish(index, generation, atEnd, own);
}

bool TweenManager::LeanSequenceStep(uint32_t index, double to, bool inner, bool& applied) {
  TweenNode& s = At(index);
  // Only a drive that runs the steps (inner) is lean; quiet ones (rewinds,
  // Complete without callbacks) take the full path.
  if (!inner || s.kind != TweenKind::Sequence || s.callbacks != 0 || !s.live() || !s.started || !s.startFired ||
      s.needStartSteps)
    return false;
  if (FlatStep(index, to, applied)) return true;
  int loop;
  double t;
  if (!InsideLoop(s, to, loop, t) || loop != s.seqLoop) return false;
  const uint32_t generation = s.generation;
  bool ok = true;
  const double head = HeadAt(index, loop, t, ok);
  applied = ok && Drive(index, s.playhead, head, true, false);
  if (applied) {
    s.elapsed = to;
    s.complete = false;  // back inside a loop (Goto from the end)
    applied = Live(index, generation);
  }
  return true;
}

uint32_t TweenManager::StepAtPlayhead(TweenNode& s) {
  s.cursor = kNoIndex;
  for (uint32_t it = s.firstItem; it != kNoIndex; it = ItemAt(it).next)
    if (Inside(ItemAt(it), s.playhead)) return s.cursor = it;
  return kNoIndex;
}

bool TweenManager::FlatStep(uint32_t index, double to, bool& applied) {
  TweenNode& s = At(index);
  if (!s.flat || s.ease != Ease::Linear || !(s.duration > 0) || to < 0) return false;
  if (s.runLoops >= 0 && Total(s) - to < kTimeEps) return false;
  // Inside the loop being played, away from its ends: the time in it is the
  // head itself (a Linear ease), backwards on a yoyo's way back.
  const double into = to - static_cast<double>(s.seqLoop) * s.duration;
  if (into < kTimeEps || s.duration - into < kTimeEps) return false;
  const double head = (s.loopType == LoopType::Yoyo && (s.seqLoop & 1)) ? s.duration - into : into;
  // The last drive left the playhead inside a step: every other step is
  // settled (played out or untouched) for any head inside that step.
  uint32_t it = s.cursor;
  if (it == kNoIndex || !Inside(ItemAt(it), s.playhead)) it = StepAtPlayhead(s);
  if (it == kNoIndex) return false;
  SequenceItem& item = ItemAt(it);
  TweenNode& c = At(item.child);
  if (!Inside(item, head)) return false;
  const double local = head - item.at;
  if (!c.live() || !c.started || c.callbacks != 0 || !c.linksAlive()) return false;
  const uint32_t generation = s.generation;
  item.lastLocal = local;
  c.elapsed = local;
  c.complete = false;
  s.playhead = head;
  applied = Apply(item.child, 0, local / c.duration);
  if (applied) {
    s.elapsed = to;
    s.complete = false;  // back inside a loop (Goto from the end)
    applied = Live(index, generation);
  }
  return true;
}

bool TweenManager::BeginLoop(uint32_t seq, bool fire) {
  TweenNode& s = At(seq);
  switch (s.loopType) {
    case LoopType::Yoyo:
      return true;  // the playhead turns round where it is
    case LoopType::Restart:
      if (!Drive(seq, s.playhead, 0, false, false)) return false;
      return Drive(seq, 0, 0, fire, true);
    case LoopType::Incremental:
      // Nested tweens start again from where the last loop left them.
      for (uint32_t it = s.firstItem; it != kNoIndex; it = ItemAt(it).next) {
        SequenceItem& item = ItemAt(it);
        item.lastLocal = -1;
        if (item.child != kNoIndex) ResetForReplay(item.child);
      }
      s.playhead = 0;
      return Drive(seq, 0, 0, fire, true);
  }
  return true;
}

void TweenManager::ResetForReplay(uint32_t index) {
  TweenNode& n = At(index);
  n.started = false;
  n.complete = false;
  n.elapsed = 0;
  n.delayElapsed = 0;
  if (n.kind == TweenKind::Sequence) {
    n.playhead = 0;
    n.seqLoop = 0;
    n.needStartSteps = false;
    for (uint32_t it = n.firstItem; it != kNoIndex; it = ItemAt(it).next) {
      ItemAt(it).lastLocal = -1;
      if (ItemAt(it).child != kNoIndex) ResetForReplay(ItemAt(it).child);
    }
  }
}

bool TweenManager::Drive(uint32_t seq, double from, double to, bool fire, bool includeStart) {
  TweenNode& s = At(seq);
  const uint32_t generation = s.generation;
  if (to >= from) {
    for (uint32_t it = s.firstItem; it != kNoIndex; it = ItemAt(it).next) {
      SequenceItem& item = ItemAt(it);
      if (item.child == kNoIndex) {
        const double c = item.at;
        const bool hit =
            (c > from + kTimeEps && c <= to + kTimeEps) || (includeStart && std::fabs(c - from) <= kTimeEps);
        if (fire && hit && item.callback && !CallItem(seq, item)) return false;
      } else if (!DriveChild(seq, item, to, fire, true)) {
        return false;
      }
    }
  } else {
    for (uint32_t it = s.lastItem; it != kNoIndex; it = ItemAt(it).prev) {
      SequenceItem& item = ItemAt(it);
      if (item.child == kNoIndex) {
        const double c = item.at;
        const bool hit = c < from - kTimeEps && c >= to - kTimeEps;
        if (fire && hit && item.callback && !CallItem(seq, item)) return false;
      } else if (!DriveChild(seq, item, to, fire, false)) {
        return false;
      }
    }
    if (to <= kTimeEps) {
      // Back at the start: every step is pending again, so the next forward
      // pass replays even steps of no length.
      for (uint32_t it = s.firstItem; it != kNoIndex; it = ItemAt(it).next) ItemAt(it).lastLocal = -1;
    }
  }
  s.playhead = to;
  return Live(seq, generation);
}

bool TweenManager::DriveChild(uint32_t seq, SequenceItem& item, double head, bool fire, bool forward) {
  const uint32_t ci = item.child;
  TweenNode& c = At(ci);
  const bool reached = head >= item.at - kTimeEps;
  // Forward, a step not reached yet is left alone; backward, one that was
  // played is taken back to its start.
  if (!reached && (forward || !c.started || item.lastLocal <= 0)) return true;
  const double span = Span(c);
  double local = reached ? std::clamp(head - item.at, 0.0, span) : 0.0;
  if (span - local < kTimeEps) local = span;
  if (local == item.lastLocal) return true;
  // A part whose object is gone ends the whole sequence when the playhead gets to it.
  if (!c.linksAlive()) {
    KillSilently(RootOf(seq));
    return false;
  }
  double childElapsed = local - c.delay;
  if (childElapsed < 0) {
    if (!c.started) return true;  // still in its own delay
    childElapsed = 0;
  }
  item.lastLocal = local;
  c.delayElapsed = std::min(local, c.delay);
  // Goto's first move, without its frame: most frames a step only moves.
  const uint32_t generation = c.generation;
  if (bool applied; LeanStep(ci, childElapsed, fire, applied)) return applied && Live(ci, generation);
  return Goto(ci, childElapsed, fire, fire);
}

}  // namespace eng::detail

#pragma once
// TweenManager: the update and control logic behind eng::Tween and
// eng::Tweens (private to the tween module). Its parts live in their own
// files by responsibility:
//   tween_node.h       the node and step records
//   tween_pool.*       the store: chunked pools, free lists, live counts
//   tween_timing.h     loops, totals and time snapping of one node
//   tween_values.*     value application by kind (transform reads / writes, curves)
//   tween_manager.cpp  node lifecycle: create, kill, compact, links and names
//   tween_callbacks.cpp  user code: callbacks, steps, OnKill, contained
//   tween_playback.cpp the update and moving one node in time
//   tween_control.cpp  control of one top-level node, From()
//   tween_sequence.cpp sequence layout (Placement) and driving
//   tweens.cpp         control by tag / id / all (eng::Tweens)
//
// A killed node keeps its slot (with its generation already moved on) until
// the next compaction, which runs at the end of an update or of a bulk
// control call, never while a callback of the manager is on the stack.
#include <cstdint>
#include <string_view>
#include <vector>

#include "eng/scene/contain.h"
#include "eng/scene/world.h"
#include "eng/tween/ease.h"
#include "tween/ease_curves.h"
#include "tween/tween_pool.h"
#include "tween/tween_timing.h"
#include "tween/tween_values.h"

namespace eng::detail {

class TweenManager {
public:
  static TweenManager& Instance();

  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Keeps compaction away while manager code (and its callbacks) runs.
  class Busy {
  public:
    explicit Busy(TweenManager& m) : m_(m) { ++m_.depth_; }
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
  private:
    TweenManager& m_;
  };

  void SetCapacity(int tweens, int sequences);
  uint32_t Create(TweenKind kind, float duration);
  TweenRef RefOf(uint32_t index) const { return {index, At(index).generation}; }
  TweenNode& At(uint32_t index) const { return pool_.At(index); }
  TweenCold& ColdAt(uint32_t index) const { return pool_.ColdAt(index); }
  SequenceItem& ItemAt(uint32_t index) const { return pool_.ItemAt(index); }
  const TweenPool& pool() const { return pool_; }
  // The live node behind a handle, or nullptr.
  TweenNode* Resolve(TweenRef r, uint32_t* index = nullptr) const;
  bool Live(uint32_t index, uint32_t generation) const {
    const TweenNode& n = At(index);
    return n.live() && n.generation == generation;
  }

  // --- per frame
  void Update(float dt, float unscaledDt);
  void Clear();

  // --- control of one top-level node
  void Kill(uint32_t index, bool complete);
  void Complete(uint32_t index, bool withCallbacks);
  void Restart(uint32_t index, bool includeDelay);
  void Rewind(uint32_t index);
  void GotoTime(uint32_t index, double seconds, bool andPlay);
  void SetPaused(uint32_t index, bool paused) { At(index).paused = paused; }

  // --- settings
  // A callback slot of the cold record and its bit in TweenNode::callbacks.
  struct CallbackSlot {
    TweenFunction<void()> TweenCold::*member;
    CallbackBit bit;
  };
  static CallbackSlot SlotOf(TweenEvent event);
  // Sets (or, with an empty fn, clears) a callback; keeps the node's bits true.
  void SetCallback(uint32_t index, CallbackSlot slot, TweenFunction<void()>&& fn);
  void From(uint32_t index, bool relative);
  void FromValue(uint32_t index, TweenValueType type, const TweenValue& value, bool relative);

  // --- sequences
  void Insert(uint32_t seq, Placement where, double at, TweenRef child);
  void Interval(uint32_t seq, Placement where, double seconds);
  void InsertCallback(uint32_t seq, Placement where, double at, TweenFunction<void()>&& fn);

  // --- bulk control; `match` selects top-level nodes
  template <class Match, class Act> int ForEachTop(Match&& match, Act&& act) {
    Busy busy(*this);
    int n = 0;
    const size_t count = active_.size();
    for (size_t k = 0; k < count; ++k) {
      uint32_t i = active_[k];
      TweenNode& node = At(i);
      if (!node.live() || node.nested()) continue;
      if (!node.linksAlive()) {
        KillSilently(i);  // its target is gone: it ends without a word
        continue;
      }
      if (!match(i, node)) continue;
      act(i);
      ++n;
    }
    return n;
  }

  // --- queries
  bool IsPlaying(const TweenNode& n) const;

  // Logs a misuse (a call on a nested tween, building a started sequence).
  static void Misuse(const char* what);

private:
  void FreeTree(uint32_t index);
  void Compact();
  void MarkKilled(uint32_t index);
  // Kills without any callback (target gone, contained exception, Clear).
  void KillSilently(uint32_t index) { MarkKilled(index); }
  void KillNow(uint32_t index, bool fireOnKill);
  uint32_t RootOf(uint32_t index) const;
  // The object named in a contained exception's log line.
  const Object* DescribeTarget(uint32_t index) const;
  const Object* TargetBelow(uint32_t index) const;

  // Runs user code of node `index` (a callback, getter, setter, curve) at
  // one containment boundary: an exception is logged naming the target and
  // ends the root silently. Returns whether fn returned normally.
  template <class F> bool Guard(uint32_t index, std::string_view what, F&& fn) {
    // The target is looked up for the log line only: the setter runs through
    // here every frame.
    const bool returned =
        detail::ContainWith(fn, [&](std::string_view m) { LogContained(what, DescribeTarget(index), m); });
    if (!returned) KillSilently(RootOf(index));
    return returned;
  }
  // Runs a callback stored in node `index`. Returns whether the caller may
  // go on: it returned, node `index` is still live and the callback did not
  // take over its root (Restart, Complete, Goto).
  bool Call(uint32_t index, TweenEvent event, std::string_view what);
  bool CallItem(uint32_t seq, SequenceItem& item);

  bool Startup(uint32_t index);
  // The transform the node animates, or nullptr once it is gone (the root
  // then ends silently).
  Transform* TransformOrEnd(uint32_t index);
  bool ReadCurrent(uint32_t index, float out[4]);
  // Write and EaseOf are inline: the update runs them for every tween.
  // The value is built in place by the caller: copying four scalar stores
  // into a vector load stalls the store forwarding, every tween every frame.
  bool Write(uint32_t index, const TweenValue& v) {
    TweenNode& n = At(index);
    if (n.kind == TweenKind::Value) {
      if (!n.setter) return true;
      return Guard(index, "tween setter", [&] { n.setter(v); });
    }
    Transform* tr = TransformOrEnd(index);
    if (!tr) return false;
    WriteTransform(n, *tr, v.v);
    return true;
  }
  bool Write(uint32_t index, const float v[4]) { return Write(index, TweenValue{{v[0], v[1], v[2], v[3]}}); }
  bool Apply(uint32_t index, int loop, double t);
  // Most tweens, most frames: started, not a sequence, no callbacks to run,
  // and `to` inside a loop, so moving there only applies the value. Does
  // that and returns true (`applied`: Apply's answer); false: take Goto's
  // full path.
  // Inline (forced: the compiler would not) because it is most of the update.
  [[gnu::always_inline]] bool LeanStep(uint32_t index, double to, bool own, bool& applied) {
    TweenNode& n = At(index);
    if (n.callbacks != 0 || !n.live() || !n.started || (own && !n.startFired) || n.kind == TweenKind::Sequence)
      return false;
    int loop;
    double t;
    if (!InsideLoop(n, to, loop, t)) return false;
    n.elapsed = to;
    n.complete = false;  // back inside a loop (Goto from the end)
    applied = Apply(index, loop, t);
    return true;
  }
  // The same for a whole sequence: started, no callbacks of its own, and
  // `to` inside the loop it is playing, so moving there is one drive of its
  // steps (which still run their callbacks and start their tweens). False:
  // take GotoSequence's full path.
  bool LeanSequenceStep(uint32_t index, double to, bool inner, bool& applied);
  // Leaner still, for a flat sequence (see LayOut) with a Linear ease whose
  // playhead stays inside one step: only that step's tween moves, by one
  // division. False: take LeanSequenceStep's drive.
  bool FlatStep(uint32_t index, double to, bool& applied);
  // The step whose inside holds the playhead (the cursor, moved on if it is
  // stale), or kNoIndex.
  uint32_t StepAtPlayhead(TweenNode& s);
  // Whether a head lies inside a flat sequence's step, away from its ends.
  bool Inside(const SequenceItem& item, double head) const {
    const double local = head - item.at;
    return local > kTimeEps && At(item.child).duration - local > kTimeEps;
  }
  float EaseOf(uint32_t index, float t, bool& ok) {
    TweenNode& n = At(index);
    if (n.ease == Ease::Custom && ColdAt(index).curve) {
      float e = 0;
      ok = Guard(index, "tween ease curve", [&] { e = ColdAt(index).curve(t); });
      return ok ? e : 0.0f;
    }
    // Callers pass t inside [0, 1]; SetEase keeps the ease inside the table.
    return kEaseCurves[static_cast<size_t>(n.ease)](t, n.easeA, n.easeB);
  }
  // Moves a node to `to` seconds of played time (loops included, delay not).
  // own: the node's own callbacks; inner: sequence steps and nested nodes'.
  bool Goto(uint32_t index, double to, bool own, bool inner);
  bool GotoSequence(uint32_t index, double to, bool own, bool inner);
  bool Finish(uint32_t index, uint32_t generation, bool atEnd, bool own);
  bool Drive(uint32_t seq, double from, double to, bool fire, bool includeStart);
  bool DriveChild(uint32_t seq, SequenceItem& item, double head, bool fire, bool forward);
  bool BeginLoop(uint32_t seq, bool fire);
  void ResetForReplay(uint32_t index);
  void LayOut(uint32_t seq);
  double HeadAt(uint32_t seq, int loop, double t, bool& ok);
  // Where a step of `span` seconds goes; Prepend moves the others later.
  double Place(uint32_t seq, Placement where, double at, double span);
  // Links a new step at the end of the list (at the front for Prepend).
  void Link(uint32_t seq, uint32_t item, Placement where);
  bool CanTakeSteps(const TweenNode& s, const char* what);

  TweenPool pool_;
  std::vector<uint32_t> active_;  // top-level nodes in creation order (plus entries to drop)
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace eng::detail

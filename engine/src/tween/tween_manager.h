#pragma once
// TweenManager: pools, update and control logic behind eng::Tween and
// eng::Tweens (private to the tween module).
//
// Storage: nodes (tweens and sequences) and sequence items live in chunked
// pools, so their addresses never move while callbacks run and the pools
// can grow without touching live entries. A killed node keeps its slot (with
// its generation already moved on) until the next compaction, which runs at
// the end of an update or of a bulk control call, never while a callback
// of the manager is on the stack.
#include <cstdint>
#include <memory>
#include <vector>

#include "eng/core/math.h"
#include "eng/scene/object.h"
#include "eng/tween/tween_handle.h"

namespace eng {
class Transform;
}

namespace eng::detail {

inline constexpr uint32_t kNoIndex = UINT32_MAX;

enum class TweenKind : uint8_t {
  Value,
  Move, LocalMove, Jump, LocalJump,
  Rotate, LocalRotate, RotateEuler, LocalRotateEuler,
  Scale,
  PunchPosition, PunchRotation, PunchScale,
  ShakePosition, ShakeRotation, ShakeScale,
  Delay,
  Sequence,
};

// One tween or sequence.
struct TweenNode {
  uint32_t generation = 1;
  bool inUse = false;
  bool killed = false;
  bool paused = false;
  bool started = false;        // start values captured (sequence: laid out)
  bool startFired = false;     // OnStart ran
  bool complete = false;
  bool nested = false;
  bool autoKill = true;
  bool relative = false;
  bool unscaled = false;
  bool startFixed = false;     // From(): the start value is set already
  bool fromSwapped = false;    // From() without a value: `given` now holds the end
  bool hasTarget = false;      // `target` names the animated object
  bool fadeOut = false;
  bool needStartSteps = false; // sequence: run the steps at time 0 at the next drive
  TweenKind kind = TweenKind::Delay;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  TweenValueType valueType = TweenValueType::None;
  RotateMode rotateMode = RotateMode::Fast;
  uint8_t axisMask = 0xF;      // bit per component that the tween writes
  int loops = 1;               // as set; -1 endless
  int runLoops = 1;            // as played (a sequence plays nested endless loops once)
  int createdFrame = 0;
  int seqLoop = 0;             // sequence: the loop being played
  int vibrato = 0;             // punch / shake: swings per second, as given
  int points = 0;              // punch / shake: waypoints (computed at start)
  int jumps = 0;
  uint32_t parent = kNoIndex;
  uint32_t firstItem = kNoIndex, lastItem = kNoIndex;
  uint32_t seed = 0;
  uint32_t epoch = 0;          // moves on with each Complete / Restart / Goto: a drive in progress stops
  double delay = 0, delayElapsed = 0, duration = 0, elapsed = 0;
  double playhead = 0;         // sequence: time in the loop last driven to
  double lastAt = 0;           // sequence: where Join places
  float easeA = kEaseDefault, easeB = kEaseDefault;
  float shape = 0;             // jump power, punch elasticity, shake randomness
  float given[4] = {0, 0, 0, 0};   // end value or offset as passed (punch, shake strength)
  float start[4] = {0, 0, 0, 0};
  float end[4] = {0, 0, 0, 0};
  float change[4] = {0, 0, 0, 0};  // end - start; rotations: the turn per loop
  Handle<Object> target;
  TweenTag tag;
  TweenId id;
  TweenFunction<float(float)> curve;
  TweenFunction<TweenValue()> getter;
  TweenFunction<void(const TweenValue&)> setter;
  TweenFunction<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
};

// A step of a sequence: a nested node or a callback, placed at `at`.
struct SequenceItem {
  double at = 0;
  double lastLocal = -1;  // nested node: local time last applied (-1: not yet)
  uint32_t child = kNoIndex;
  uint32_t next = kNoIndex, prev = kNoIndex;
  bool inUse = false;
  TweenFunction<void()> callback;
};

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
  TweenRef RefOf(uint32_t index) const;
  TweenNode& At(uint32_t index) const { return nodes_[index >> kChunkBits][index & kChunkMask]; }
  SequenceItem& ItemAt(uint32_t index) const { return items_[index >> kChunkBits][index & kChunkMask]; }
  // The live node behind a handle, or nullptr.
  TweenNode* Resolve(TweenRef r, uint32_t* index = nullptr) const;
  bool Live(uint32_t index, uint32_t generation) const;

  // --- per frame
  void Update(float dt, float unscaledDt);
  void Clear();

  // --- control of one top-level node
  void Kill(uint32_t index, bool complete);
  void Complete(uint32_t index, bool withCallbacks);
  void Restart(uint32_t index, bool includeDelay);
  void Rewind(uint32_t index);
  void GotoTime(uint32_t index, double seconds, bool andPlay);
  void SetPaused(uint32_t index, bool paused);

  // --- settings
  void From(uint32_t index, bool relative);
  void FromValue(uint32_t index, TweenValueType type, const TweenValue& value, bool relative);

  // --- sequences
  void Insert(uint32_t seq, double at, TweenRef child, int how);
  void Interval(uint32_t seq, double seconds, bool prepend);
  void InsertCallback(uint32_t seq, double at, TweenFunction<void()>&& fn, bool append);

  // --- bulk control; `match` selects top-level nodes
  template <class Match, class Act> int ForEachTop(Match&& match, Act&& act) {
    Busy busy(*this);
    int n = 0;
    const size_t count = active_.size();
    for (size_t k = 0; k < count; ++k) {
      uint32_t i = active_[k];
      TweenNode& node = At(i);
      if (!node.inUse || node.killed || node.nested) continue;
      if (!LinksAlive(node)) {
        KillSilently(i);  // its target is gone: it ends without a word
        continue;
      }
      if (!match(node)) continue;
      act(i);
      ++n;
    }
    return n;
  }

  // --- queries
  double Total(const TweenNode& n) const;
  double Span(const TweenNode& n) const;
  int CompletedLoops(const TweenNode& n) const;
  bool IsPlaying(const TweenNode& n) const;
  int liveTweens() const { return liveTweens_; }
  int liveSequences() const { return liveSequences_; }
  int reservedTweens() const { return reservedTweens_; }
  int reservedSequences() const { return reservedSequences_; }
  int poolNodes() const { return static_cast<int>(nodes_.size()) << kChunkBits; }
  int poolItems() const { return static_cast<int>(items_.size()) << kChunkBits; }
  bool overCapacity() const { return warned_; }

  // Logs a misuse (a call on a nested tween, building a started sequence).
  static void Misuse(const char* what);
  const Object* DescribeTarget(uint32_t index) const;

private:
  static constexpr uint32_t kChunkBits = 8;
  static constexpr uint32_t kChunkMask = (1u << kChunkBits) - 1;

  void GrowNodes();
  void GrowItems();
  uint32_t AllocItem();
  void FreeTree(uint32_t index);
  void Compact();
  void MarkKilled(uint32_t index);
  // Kills without any callback (target gone, contained exception, Clear).
  void KillSilently(uint32_t index);
  void KillNow(uint32_t index, bool fireOnKill);
  uint32_t RootOf(uint32_t index) const;
  bool LinksAlive(const TweenNode& n) const;

  // Runs a callback stored in node `index`; an exception is logged and ends
  // the root. Returns whether the caller may go on: node `index` is still
  // live and the callback did not take over its root (Restart, Complete, Goto).
  bool Call(uint32_t index, TweenFunction<void()> TweenNode::*slot, const char* what);
  bool CallItem(uint32_t seq, SequenceItem& item);
  void Fail(uint32_t index, const char* what, const char* message);
  void WarnOverCapacity();
  void FreeItem(uint32_t item);
  const Object* TargetBelow(uint32_t index) const;
  long LoopsDone(const TweenNode& n, double elapsed) const;

  bool Startup(uint32_t index);
  bool ReadCurrent(uint32_t index, float out[4]);
  bool Write(uint32_t index, const float v[4]);
  bool Apply(uint32_t index, int loop, double t);
  float EaseOf(uint32_t index, float t, bool& ok);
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
  void LoopAt(const TweenNode& n, double elapsed, int& loop, double& t) const;
  double Snap(const TweenNode& n, double elapsed) const;
  double HeadAt(uint32_t seq, int loop, double t, bool& ok);

  std::vector<std::unique_ptr<TweenNode[]>> nodes_;
  std::vector<std::unique_ptr<SequenceItem[]>> items_;
  std::vector<uint32_t> freeNodes_;
  std::vector<uint32_t> freeItems_;
  std::vector<uint32_t> active_;  // top-level nodes in creation order (plus entries to drop)
  int depth_ = 0;
  bool dirty_ = false;
  bool warned_ = false;
  int reservedTweens_ = 0, reservedSequences_ = 0, reservedItems_ = 0;
  int liveTweens_ = 0, liveSequences_ = 0, liveItems_ = 0;
};

}  // namespace eng::detail

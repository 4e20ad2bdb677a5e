#pragma once
// The records behind tween handles (private to the tween module): one node
// per tween or sequence, one item per sequence step.
#include <cstdint>

#include "eng/core/math.h"
#include "eng/scene/object.h"
#include "eng/tween/tween_handle.h"

namespace eng::detail {

inline constexpr uint32_t kNoIndex = UINT32_MAX;

enum class TweenKind : uint8_t {
  Value,
  Move,
  LocalMove,
  Jump,
  LocalJump,
  Rotate,
  LocalRotate,
  RotateEuler,
  LocalRotateEuler,
  Scale,
  PunchPosition,
  PunchRotation,
  PunchScale,
  ShakePosition,
  ShakeRotation,
  ShakeScale,
  Delay,
  Sequence,
};

// A pool slot: free, holding a live node, or holding a killed one that waits
// for the next compaction (its generation moved on already).
enum class SlotState : uint8_t { Free, Live, Killed };

// How From() set the start value: not at all, from a given value, or by
// swapping (`given` then holds the end value).
enum class FromMode : uint8_t { None, Given, Swapped };

// An object whose destruction ends the tween silently. A handle that was
// never set and one whose object died both read null, hence `set_`.
class TweenLink {
public:
  TweenLink() = default;
  explicit TweenLink(const Object* object) : object_(object), set_(object != nullptr) {}
  TweenLink(const Handle<Object>& object, bool set) : object_(object), set_(set) {}

  Object* get() const { return object_.get(); }
  bool broken() const { return set_ && !object_.get(); }

private:
  Handle<Object> object_;
  bool set_ = false;
};

// Bits of TweenNode::callbacks: which of the node's callbacks are set, so
// the update never touches the cold record of a tween without them.
enum CallbackBit : uint8_t {
  kCallStart = 1,
  kCallUpdate = 2,
  kCallStepComplete = 4,
  kCallComplete = 8,
  kCallKill = 16,
};

// One tween or sequence: what the update reads every frame. The rest (user
// callables other than the setter, the id) is its TweenCold, same index.
// Laid out by cache line (the node is line-aligned): a plain tween's step
// reads lines 0 and 1 and the setter's line; the sequence, shape and
// settings fields come after. Keep new fields out of the first two lines
// unless the step reads them.
struct alignas(64) TweenNode {
  // --- line 0: state and timing
  uint32_t generation = 1;
  uint32_t parent = kNoIndex;  // the sequence this node is a step of
  int runLoops = 1;            // as played (a sequence plays nested endless loops once)
  int createdFrame = 0;
  SlotState slot = SlotState::Free;
  TweenKind kind = TweenKind::Delay;
  bool paused = false;
  bool started = false;     // start values captured (sequence: laid out)
  bool startFired = false;  // OnStart ran
  bool complete = false;
  bool needStartSteps = false;  // sequence: run the steps at time 0 at the next drive
  bool unscaled = false;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  uint8_t callbacks = 0;   // CallbackBit: set callbacks in the cold record
  uint8_t axisMask = 0xF;  // bit per component that the tween writes
  float easeA = kEaseDefault;
  double duration = 0, elapsed = 0;
  // Whose destruction ends it silently: the animated object, and the object
  // its tag was made from. Retagging replaces `owner` only.
  TweenLink target;
  float easeB = kEaseDefault;
  // --- line 1: values
  TweenLink owner;
  double delay = 0, delayElapsed = 0;
  float start[4] = {0, 0, 0, 0};
  float change[4] = {0, 0, 0, 0};  // end - start; rotations: the turn per loop
  // --- line 2: ends, shapes, sequences
  float end[4] = {0, 0, 0, 0};
  float given[4] = {0, 0, 0, 0};  // end value or offset as passed (punch, shake strength)
  double playhead = 0;            // sequence: time in the loop last driven to
  float shape = 0;                // jump power, punch elasticity, shake randomness
  int jumps = 0;
  int points = 0;  // punch / shake: waypoints (computed at start)
  uint32_t seed = 0;
  int seqLoop = 0;  // sequence: the loop being played
  uint32_t firstItem = kNoIndex;
  // --- line 3: the setter (value tweens, every frame)
  TweenFunction<void(const TweenValue&)> setter;
  // --- line 4: settings read at start, control and bookkeeping
  uint32_t lastItem = kNoIndex;
  uint32_t epoch = 0;  // moves on with each Complete / Restart / Goto: a drive in progress stops
  int loops = 1;       // as set; -1 endless
  int vibrato = 0;     // punch / shake: swings per second, as given
  double lastAt = 0;   // sequence: where Join places
  // Sequence: the step the playhead was last found inside (FlatStep's
  // guess), and whether its steps allow the flat step at all.
  uint32_t cursor = kNoIndex;
  bool flat = false;
  // What Kill / Pause / IsTweening find it by: a tag (an instance number, 0
  // for none); the id is in the cold record.
  int64_t tag = 0;
  bool autoKill = true;
  bool relative = false;
  bool fadeOut = false;  // shake
  FromMode from = FromMode::None;
  TweenValueType valueType = TweenValueType::None;
  RotateMode rotateMode = RotateMode::Fast;

  bool live() const { return slot == SlotState::Live; }
  bool nested() const { return parent != kNoIndex; }
  bool linksAlive() const { return !target.broken() && !owner.broken(); }
};

// The part of a node the update rarely reads: the getter (read once at
// start), a custom curve, the callbacks (TweenNode::callbacks says which are
// set) and the id.
struct TweenCold {
  TweenId id;
  TweenFunction<float(float)> curve;
  TweenFunction<TweenValue()> getter;
  TweenFunction<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
};

// A step of a sequence: a nested node or a callback, placed at `at`.
struct SequenceItem {
  double at = 0;
  double lastLocal = -1;  // nested node: local time last applied (-1: not yet)
  uint32_t child = kNoIndex;
  uint32_t next = kNoIndex, prev = kNoIndex;
  TweenFunction<void()> callback;
};

}  // namespace eng::detail

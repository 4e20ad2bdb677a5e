#include "tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "eng/core/log.h"
#include "eng/core/time.h"
#include "eng/scene/transform.h"
#include "eng/scene/world.h"

namespace eng::detail {
namespace {

// Times closer than this count as equal: frame steps arrive as floats, and
// 9 x (1/30 s) must finish a 0.3 s tween on the ninth frame, not the tenth.
constexpr double kEps = 1e-5;
// A sequence plays out at most this many loops in one update; the rest are skipped.
constexpr int kMaxWrapsPerUpdate = 64;
constexpr int kItemsPerSequence = 8;
constexpr int kDefaultTweens = 200;
constexpr int kDefaultSequences = 50;

bool IsQuatKind(TweenKind k) { return k == TweenKind::Rotate || k == TweenKind::LocalRotate; }
bool IsPunch(TweenKind k) {
  return k == TweenKind::PunchPosition || k == TweenKind::PunchRotation || k == TweenKind::PunchScale;
}
bool IsShake(TweenKind k) {
  return k == TweenKind::ShakePosition || k == TweenKind::ShakeRotation || k == TweenKind::ShakeScale;
}
bool IsEuler(TweenKind k) { return k == TweenKind::RotateEuler || k == TweenKind::LocalRotateEuler; }

Quat ToQuat(const float v[4]) { return {v[0], v[1], v[2], v[3]}; }
void StoreQuat(Quat q, float v[4]) {
  v[0] = q.x;
  v[1] = q.y;
  v[2] = q.z;
  v[3] = q.w;
}
Vec3 ToVec3(const float v[4]) { return {v[0], v[1], v[2]}; }
void StoreVec3(Vec3 p, float v[4]) {
  v[0] = p.x;
  v[1] = p.y;
  v[2] = p.z;
  v[3] = 0;
}

// Slerp that keeps going past the ends (overshooting curves rotate past the target).
Quat SlerpUnclamped(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
  }
  float th = std::acos(std::min(d, 1.0f));
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

// The rotation q applied k times.
Quat RepeatRotation(Quat q, float k) {
  float w = std::clamp(q.w, -1.0f, 1.0f);
  float half = std::acos(w);
  float s = std::sin(half);
  if (std::fabs(s) < 1e-6f) return Quat::Identity();
  Vec3 axis{q.x / s, q.y / s, q.z / s};
  return Quat::AngleAxis(2.0f * half * kRad2Deg * k, axis);
}

float WrapSigned180(float degrees) {
  float r = std::fmod(degrees + 180.0f, 360.0f);
  if (r < 0) r += 360.0f;
  return r - 180.0f;
}

// Deterministic noise in [0, 1) from (seed, i).
float Hash01(uint32_t seed, uint32_t i) {
  uint32_t x = seed ^ (i * 0x9E3779B9u + 0x7F4A7C15u);
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

// Height (0..1) of the hops of a jump at progress p.
float Hop(float p, int count) {
  if (count <= 0) return 0;
  float phase = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(count);
  if (phase >= static_cast<float>(count)) return 0;
  float u = phase - std::floor(phase);
  return 4.0f * u * (1.0f - u);
}

// Punch waypoints as multiples of the punch: 0, 1, then swings that shrink
// and alternate (back by `elasticity`), then 0.
float PunchWaypoint(int j, int m, float elasticity) {
  if (j <= 0 || j >= m + 1) return 0;
  if (j == 1) return 1;
  float size = 1.0f - static_cast<float>(j - 1) / static_cast<float>(m);
  return (j % 2 == 0) ? -elasticity * size : size;
}

float PunchFactor(const TweenNode& n, float e) {
  int m = std::max(1, n.points);
  float s = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(m + 1);
  int j = std::min(static_cast<int>(std::floor(s)), m);
  float f = s - static_cast<float>(j);
  return mathf::Lerp(PunchWaypoint(j, m, n.shape), PunchWaypoint(j + 1, m, n.shape), f);
}

// Shake waypoint j: each direction opposite the previous one's, turned by up
// to `randomness` degrees; shrinking to nothing with fadeOut.
Vec3 ShakeWaypoint(const TweenNode& n, int j, int m) {
  if (j <= 0 || j >= m + 1) return {};
  float fade = n.fadeOut ? 1.0f - static_cast<float>(j - 1) / static_cast<float>(m) : 1.0f;
  float r = n.shape;
  float base = 360.0f * Hash01(n.seed, 0xFFFFu);
  float theta = (base + 180.0f * static_cast<float>(j) + r * (2.0f * Hash01(n.seed, 2u * j) - 1.0f)) * kDeg2Rad;
  float phi = (180.0f * static_cast<float>(j) + r * (2.0f * Hash01(n.seed, 2u * j + 1u) - 1.0f)) * kDeg2Rad;
  return Vec3{n.given[0] * std::cos(theta), n.given[1] * std::sin(theta), n.given[2] * std::cos(phi)} * fade;
}

Vec3 ShakeOffset(const TweenNode& n, float e) {
  int m = std::max(1, n.points);
  float s = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(m + 1);
  int j = std::min(static_cast<int>(std::floor(s)), m);
  float f = s - static_cast<float>(j);
  return Vec3::Lerp(ShakeWaypoint(n, j, m), ShakeWaypoint(n, j + 1, m), f);
}

Transform* TransformOf(const TweenNode& n) { return static_cast<Transform*>(n.target.get()); }

Vec3 Masked(Vec3 current, const float v[4], uint8_t mask) {
  if (mask & 1) current.x = v[0];
  if (mask & 2) current.y = v[1];
  if (mask & 4) current.z = v[2];
  return current;
}

}  // namespace

// ---------------------------------------------------------------- pools

TweenManager& TweenManager::Instance() {
  static TweenManager manager;
  return manager;
}

TweenManager::TweenManager() { SetCapacity(kDefaultTweens, kDefaultSequences); }
TweenManager::~TweenManager() = default;

TweenManager::Busy::~Busy() {
  if (--m_.depth_ == 0 && m_.dirty_) m_.Compact();
}

void TweenManager::SetCapacity(int tweens, int sequences) {
  tweens = std::max(tweens, 0);
  sequences = std::max(sequences, 0);
  reservedTweens_ = tweens;
  reservedSequences_ = sequences;
  reservedItems_ = sequences * kItemsPerSequence;
  warned_ = false;
  while (poolNodes() < tweens + sequences) GrowNodes();
  while (poolItems() < reservedItems_) GrowItems();
  active_.reserve(static_cast<size_t>(tweens + sequences));
}

void TweenManager::GrowNodes() {
  nodes_.push_back(std::make_unique<TweenNode[]>(size_t{1} << kChunkBits));
  const uint32_t base = static_cast<uint32_t>(nodes_.size() - 1) << kChunkBits;
  freeNodes_.reserve(static_cast<size_t>(poolNodes()));
  // Lowest index on top of the stack: new tweens fill the pool from the front.
  for (uint32_t k = (1u << kChunkBits); k-- > 0;) freeNodes_.push_back(base + k);
}

void TweenManager::GrowItems() {
  items_.push_back(std::make_unique<SequenceItem[]>(size_t{1} << kChunkBits));
  const uint32_t base = static_cast<uint32_t>(items_.size() - 1) << kChunkBits;
  freeItems_.reserve(static_cast<size_t>(poolItems()));
  for (uint32_t k = (1u << kChunkBits); k-- > 0;) freeItems_.push_back(base + k);
}

void TweenManager::WarnOverCapacity() {
  if (warned_) return;
  if (liveTweens_ <= reservedTweens_ && liveSequences_ <= reservedSequences_ && liveItems_ <= reservedItems_) return;
  warned_ = true;
  Log::Warning("tweens: " + std::to_string(liveTweens_) + " tweens, " + std::to_string(liveSequences_) +
               " sequences and " + std::to_string(liveItems_) + " sequence steps are live, beyond the " +
               std::to_string(reservedTweens_) + " / " + std::to_string(reservedSequences_) +
               " reserved; the pools grow (reserve more with Tweens::SetCapacity)");
}

uint32_t TweenManager::Create(TweenKind kind, float duration) {
  if (freeNodes_.empty()) GrowNodes();
  const uint32_t i = freeNodes_.back();
  freeNodes_.pop_back();
  TweenNode& n = At(i);
  n.inUse = true;
  n.kind = kind;
  if (!std::isfinite(duration)) {
    Misuse("a tween's duration must be a finite number of seconds; it ends at once");
    duration = 0;
  }
  n.duration = std::max(0.0, static_cast<double>(duration));
  n.createdFrame = Time::frameCount();
  n.ease = kind == TweenKind::Sequence ? Ease::Linear : Ease::OutQuad;
  if (kind == TweenKind::Sequence) {
    ++liveSequences_;
  } else {
    ++liveTweens_;
  }
  WarnOverCapacity();
  active_.push_back(i);
  return i;
}

uint32_t TweenManager::AllocItem() {
  if (freeItems_.empty()) GrowItems();
  const uint32_t it = freeItems_.back();
  freeItems_.pop_back();
  ItemAt(it).inUse = true;
  ++liveItems_;
  WarnOverCapacity();
  return it;
}

void TweenManager::FreeItem(uint32_t it) {
  ItemAt(it) = SequenceItem{};
  freeItems_.push_back(it);
  --liveItems_;
}

TweenRef TweenManager::RefOf(uint32_t index) const { return {index, At(index).generation}; }

TweenNode* TweenManager::Resolve(TweenRef r, uint32_t* index) const {
  if (r.index == kNoIndex || r.index >= static_cast<uint32_t>(poolNodes())) return nullptr;
  TweenNode& n = At(r.index);
  if (!n.inUse || n.killed || n.generation != r.generation) return nullptr;
  // Its target is gone: it ends (silently) at the next update; treat it as ended now.
  if (!LinksAlive(n)) return nullptr;
  if (index) *index = r.index;
  return &n;
}

bool TweenManager::Live(uint32_t index, uint32_t generation) const {
  const TweenNode& n = At(index);
  return n.inUse && !n.killed && n.generation == generation;
}

void TweenManager::MarkKilled(uint32_t index) {
  TweenNode& n = At(index);
  if (n.killed) return;
  n.killed = true;
  ++n.generation;  // every handle to it turns inert now
  if (n.kind == TweenKind::Sequence) {
    --liveSequences_;
    for (uint32_t it = n.firstItem; it != kNoIndex; it = ItemAt(it).next)
      if (ItemAt(it).child != kNoIndex) MarkKilled(ItemAt(it).child);
  } else {
    --liveTweens_;
  }
  dirty_ = true;
}

void TweenManager::KillSilently(uint32_t index) { MarkKilled(index); }

void TweenManager::KillNow(uint32_t index, bool fireOnKill) {
  TweenNode& n = At(index);
  if (n.killed) return;
  TweenFunction<void()> onKill;
  if (fireOnKill) onKill = std::move(n.onKill);
  const Object* who = DescribeTarget(index);
  MarkKilled(index);
  if (!onKill) return;
  try {
    onKill();
  } catch (const std::exception& e) {
    World::LogContained("tween OnKill", who, e.what());
  } catch (...) {
    World::LogContained("tween OnKill", who, "unknown exception");
  }
}

void TweenManager::FreeTree(uint32_t index) {
  TweenNode& n = At(index);
  if (n.kind == TweenKind::Sequence) {
    for (uint32_t it = n.firstItem; it != kNoIndex;) {
      const uint32_t next = ItemAt(it).next;
      if (ItemAt(it).child != kNoIndex) FreeTree(ItemAt(it).child);
      FreeItem(it);
      it = next;
    }
  }
  const uint32_t generation = n.generation;
  n = TweenNode{};
  n.generation = generation;
  freeNodes_.push_back(index);
}

void TweenManager::Compact() {
  size_t w = 0;
  for (size_t k = 0; k < active_.size(); ++k) {
    const uint32_t i = active_[k];
    TweenNode& n = At(i);
    // Nested nodes belong to their sequence; freed slots were a nested node's entry.
    if (!n.inUse || n.nested) continue;
    if (n.killed) {
      FreeTree(i);
      continue;
    }
    active_[w++] = i;
  }
  active_.resize(w);
  dirty_ = false;
}

void TweenManager::Clear() {
  Busy busy(*this);
  for (uint32_t i : active_) {
    TweenNode& n = At(i);
    if (n.inUse && !n.killed && !n.nested) KillSilently(i);
  }
}

uint32_t TweenManager::RootOf(uint32_t index) const {
  while (At(index).parent != kNoIndex) index = At(index).parent;
  return index;
}

bool TweenManager::LinksAlive(const TweenNode& n) const {
  if (n.hasTarget && !n.target.get()) return false;
  if (n.tag.linked() && !n.tag.object()) return false;
  return true;
}

const Object* TweenManager::TargetBelow(uint32_t index) const {
  const TweenNode& n = At(index);
  if (n.hasTarget)
    if (Object* o = n.target.get()) return o;
  if (Object* o = n.tag.object()) return o;
  if (n.kind == TweenKind::Sequence)
    for (uint32_t it = n.firstItem; it != kNoIndex; it = ItemAt(it).next)
      if (ItemAt(it).child != kNoIndex)
        if (const Object* o = TargetBelow(ItemAt(it).child)) return o;
  return nullptr;
}

const Object* TweenManager::DescribeTarget(uint32_t index) const {
  for (uint32_t k = index; k != kNoIndex; k = At(k).parent) {
    const TweenNode& n = At(k);
    if (n.hasTarget)
      if (Object* o = n.target.get()) return o;
    if (Object* o = n.tag.object()) return o;
  }
  return TargetBelow(index);
}

void TweenManager::Misuse(const char* what) { Log::Error(std::string("tween: ") + what); }

// ---------------------------------------------------------------- callbacks

void TweenManager::Fail(uint32_t index, const char* what, const char* message) {
  std::string label = "tween ";
  label += what;
  World::LogContained(label, DescribeTarget(index), message);
  KillSilently(RootOf(index));
}

bool TweenManager::Call(uint32_t index, TweenFunction<void()> TweenNode::*slot, const char* what) {
  TweenNode& n = At(index);
  const uint32_t generation = n.generation;
  TweenNode& root = At(RootOf(index));
  const uint32_t epoch = root.epoch;
  // Run a moved-out copy: the callback may replace its own slot.
  TweenFunction<void()> fn = std::move(n.*slot);
  bool threw = false;
  try {
    fn();
  } catch (const std::exception& e) {
    Fail(index, what, e.what());
    threw = true;
  } catch (...) {
    Fail(index, what, "unknown exception");
    threw = true;
  }
  const bool live = Live(index, generation);
  if (live && !(n.*slot)) n.*slot = std::move(fn);
  return !threw && live && root.epoch == epoch;
}

bool TweenManager::CallItem(uint32_t seq, SequenceItem& item) {
  const uint32_t generation = At(seq).generation;
  TweenNode& root = At(RootOf(seq));
  const uint32_t epoch = root.epoch;
  try {
    item.callback();
  } catch (const std::exception& e) {
    Fail(seq, "sequence callback", e.what());
    return false;
  } catch (...) {
    Fail(seq, "sequence callback", "unknown exception");
    return false;
  }
  return Live(seq, generation) && root.epoch == epoch;
}

// ---------------------------------------------------------------- values

bool TweenManager::ReadCurrent(uint32_t index, float out[4]) {
  TweenNode& n = At(index);
  out[0] = out[1] = out[2] = out[3] = 0;
  if (n.kind == TweenKind::Delay || n.kind == TweenKind::Sequence) return true;
  if (n.kind == TweenKind::Value) {
    if (!n.getter) return true;
    try {
      TweenValue v = n.getter();
      std::copy(v.v, v.v + 4, out);
    } catch (const std::exception& e) {
      Fail(index, "getter", e.what());
      return false;
    } catch (...) {
      Fail(index, "getter", "unknown exception");
      return false;
    }
    return true;
  }
  Transform* tr = TransformOf(n);
  if (!tr) {
    KillSilently(RootOf(index));
    return false;
  }
  switch (n.kind) {
    case TweenKind::Move:
    case TweenKind::Jump: StoreVec3(tr->position(), out); break;
    case TweenKind::LocalMove:
    case TweenKind::LocalJump:
    case TweenKind::PunchPosition:
    case TweenKind::ShakePosition: StoreVec3(tr->localPosition(), out); break;
    case TweenKind::Rotate: StoreQuat(tr->rotation(), out); break;
    case TweenKind::LocalRotate: StoreQuat(tr->localRotation(), out); break;
    case TweenKind::RotateEuler: StoreVec3(tr->eulerAngles(), out); break;
    case TweenKind::LocalRotateEuler:
    case TweenKind::PunchRotation:
    case TweenKind::ShakeRotation: StoreVec3(tr->localEulerAngles(), out); break;
    case TweenKind::Scale:
    case TweenKind::PunchScale:
    case TweenKind::ShakeScale: StoreVec3(tr->localScale(), out); break;
    default: break;
  }
  return true;
}

bool TweenManager::Write(uint32_t index, const float v[4]) {
  TweenNode& n = At(index);
  if (n.kind == TweenKind::Value) {
    if (!n.setter) return true;
    try {
      TweenValue value;
      std::copy(v, v + 4, value.v);
      n.setter(value);
    } catch (const std::exception& e) {
      Fail(index, "setter", e.what());
      return false;
    } catch (...) {
      Fail(index, "setter", "unknown exception");
      return false;
    }
    return true;
  }
  Transform* tr = TransformOf(n);
  if (!tr) {
    KillSilently(RootOf(index));
    return false;
  }
  const bool whole = (n.axisMask & 7) == 7;
  switch (n.kind) {
    case TweenKind::Move:
    case TweenKind::Jump: tr->set_position(whole ? ToVec3(v) : Masked(tr->position(), v, n.axisMask)); break;
    case TweenKind::LocalMove:
    case TweenKind::LocalJump:
    case TweenKind::PunchPosition:
    case TweenKind::ShakePosition:
      tr->set_localPosition(whole ? ToVec3(v) : Masked(tr->localPosition(), v, n.axisMask));
      break;
    case TweenKind::Rotate: tr->set_rotation(ToQuat(v).Normalized()); break;
    case TweenKind::LocalRotate: tr->set_localRotation(ToQuat(v)); break;
    case TweenKind::RotateEuler: tr->set_eulerAngles(ToVec3(v)); break;
    case TweenKind::LocalRotateEuler:
    case TweenKind::PunchRotation:
    case TweenKind::ShakeRotation: tr->set_localEulerAngles(ToVec3(v)); break;
    case TweenKind::Scale:
    case TweenKind::PunchScale:
    case TweenKind::ShakeScale:
      tr->set_localScale(whole ? ToVec3(v) : Masked(tr->localScale(), v, n.axisMask));
      break;
    default: break;
  }
  return true;
}

float TweenManager::EaseOf(uint32_t index, float t, bool& ok) {
  TweenNode& n = At(index);
  if (n.ease == Ease::Custom && n.curve) {
    try {
      return n.curve(t);
    } catch (const std::exception& e) {
      Fail(index, "ease curve", e.what());
    } catch (...) {
      Fail(index, "ease curve", "unknown exception");
    }
    ok = false;
    return 0;
  }
  return EvaluateEase(n.ease, t, n.easeA, n.easeB);
}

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
    if (IsPunch(n.kind) || IsShake(n.kind)) {
      std::copy(current, current + 4, n.start);
      n.points = std::max(1, static_cast<int>(std::lround(n.vibrato * n.duration)));
    } else {
      if (!n.startFixed) std::copy(current, current + 4, n.start);
      if (IsQuatKind(n.kind)) {
        Quat a = ToQuat(n.start).Normalized();
        Quat b = n.relative ? (a * ToQuat(n.given)).Normalized() : ToQuat(n.given).Normalized();
        StoreQuat(a, n.start);
        StoreQuat(b, n.end);
        StoreQuat((b * a.Inverse()).Normalized(), n.change);
      } else {
        for (int c = 0; c < 4; ++c) {
          n.end[c] = n.relative ? n.start[c] + n.given[c] : n.given[c];
          if (!(n.axisMask & (1u << c))) n.end[c] = n.start[c];
          if (IsEuler(n.kind) && c < 3 && n.rotateMode == RotateMode::Fast && !n.relative)
            n.end[c] = n.start[c] + WrapSigned180(n.end[c] - n.start[c]);
          n.change[c] = n.end[c] - n.start[c];
        }
      }
    }
  }
  if (!n.nested && n.runLoops < 0 && n.duration <= kEps) {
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
  if (n.loopType == LoopType::Yoyo && (loop & 1)) tt = 1.0f - tt;
  bool ok = true;
  const float e = tt <= 0.0f ? 0.0f : tt >= 1.0f ? 1.0f : EaseOf(index, tt, ok);
  if (!ok) return false;
  const float k = n.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
  float v[4];
  if (IsQuatKind(n.kind)) {
    Quat a = ToQuat(n.start), b = ToQuat(n.end);
    // Overshooting curves pass 1: only the exact ends take the stored values.
    Quat q = e == 0.0f ? a : e == 1.0f ? b : SlerpUnclamped(a, b, e);
    if (k != 0.0f) q = (RepeatRotation(ToQuat(n.change), k) * q).Normalized();
    StoreQuat(q, v);
  } else if (IsPunch(n.kind)) {
    const float f = PunchFactor(n, e);
    for (int c = 0; c < 4; ++c) v[c] = n.start[c] + n.given[c] * f;
  } else if (IsShake(n.kind)) {
    const Vec3 o = ShakeOffset(n, e);
    v[0] = n.start[0] + o.x;
    v[1] = n.start[1] + o.y;
    v[2] = n.start[2] + o.z;
    v[3] = n.start[3];
  } else {
    for (int c = 0; c < 4; ++c) {
      const float base = e == 1.0f ? n.end[c] : e == 0.0f ? n.start[c] : n.start[c] + n.change[c] * e;
      v[c] = base + n.change[c] * k;
    }
    if (n.kind == TweenKind::Jump || n.kind == TweenKind::LocalJump) v[1] += n.shape * Hop(e, n.jumps);
  }
  return Write(index, v);
}

// ---------------------------------------------------------------- time

double TweenManager::Total(const TweenNode& n) const {
  if (n.runLoops < 0) return std::numeric_limits<double>::infinity();
  return n.duration * n.runLoops;
}

double TweenManager::Span(const TweenNode& n) const {
  return n.delay + n.duration * (n.runLoops < 0 ? 1 : n.runLoops);
}

long TweenManager::LoopsDone(const TweenNode& n, double elapsed) const {
  if (n.duration <= 0) return (n.runLoops >= 0 && elapsed >= Total(n)) ? n.runLoops : 0;
  double done = std::floor(elapsed / n.duration + kEps / n.duration);
  if (n.runLoops >= 0) done = std::min(done, static_cast<double>(n.runLoops));
  return static_cast<long>(std::min(done, static_cast<double>(std::numeric_limits<int>::max())));
}

int TweenManager::CompletedLoops(const TweenNode& n) const {
  if (n.complete) return std::max(n.runLoops, 0);
  if (n.duration <= 0) return 0;
  return static_cast<int>(LoopsDone(n, n.elapsed));
}

bool TweenManager::IsPlaying(const TweenNode& n) const {
  const TweenNode* root = &n;
  while (root->parent != kNoIndex) root = &At(root->parent);
  return !root->paused && !root->complete && !n.complete;
}

void TweenManager::LoopAt(const TweenNode& n, double elapsed, int& loop, double& t) const {
  if (n.duration <= 0) {
    loop = std::max(0, n.runLoops - 1);
    t = 1;
    return;
  }
  if (n.runLoops >= 0 && elapsed >= Total(n)) {
    loop = n.runLoops - 1;
    t = 1;
    return;
  }
  const double q = elapsed / n.duration;
  const double f = std::floor(q);
  loop = static_cast<int>(std::min(f, static_cast<double>(std::numeric_limits<int>::max() - 1)));
  t = q - f;
}

double TweenManager::Snap(const TweenNode& n, double elapsed) const {
  if (n.duration > 0) {
    const double k = std::round(elapsed / n.duration);
    if (std::fabs(elapsed - k * n.duration) < kEps) elapsed = k * n.duration;
  }
  const double total = Total(n);
  if (total - elapsed < kEps) elapsed = total;
  return std::clamp(elapsed, 0.0, total);
}

// ---------------------------------------------------------------- driving

bool TweenManager::Finish(uint32_t index, uint32_t generation, bool atEnd, bool own) {
  TweenNode& n = At(index);
  if (!atEnd) {
    n.complete = false;
  } else if (!n.complete) {
    n.complete = true;
    if (own && n.onComplete && !Call(index, &TweenNode::onComplete, "OnComplete")) return false;
  }
  return Live(index, generation);
}

bool TweenManager::Goto(uint32_t index, double to, bool own, bool inner) {
  TweenNode& n = At(index);
  const uint32_t generation = n.generation;
  if (!n.started && !Startup(index)) return false;
  if (!Live(index, generation)) return false;
  if (own && !n.startFired) {
    n.startFired = true;
    if (n.onStart && !Call(index, &TweenNode::onStart, "OnStart")) return false;
  }
  if (n.kind == TweenKind::Sequence) return GotoSequence(index, to, own, inner);

  const double total = Total(n);
  to = Snap(n, std::clamp(to, 0.0, total));
  const long before = n.complete ? LoopsDone(n, total) : (n.duration <= 0 ? 0 : LoopsDone(n, n.elapsed));
  n.elapsed = to;
  int loop;
  double t;
  LoopAt(n, to, loop, t);
  if (!Apply(index, loop, t)) return false;
  if (own && n.onUpdate && !Call(index, &TweenNode::onUpdate, "OnUpdate")) return false;
  if (own && n.onStepComplete) {
    const long after = LoopsDone(n, to);
    for (long k = before; k < after && k < before + kMaxWrapsPerUpdate; ++k)
      if (!Call(index, &TweenNode::onStepComplete, "OnStepComplete")) return false;
  }
  return Finish(index, generation, n.runLoops >= 0 && to >= total, own);
}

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
  to = Snap(s, std::clamp(to, 0.0, total));
  if (s.needStartSteps) {
    s.needStartSteps = false;
    if (!Drive(index, s.playhead, s.playhead, inner, true)) return false;
  }
  int loop;
  double t;
  LoopAt(s, to, loop, t);
  if (loop < s.seqLoop) {
    // Back over loop boundaries (Restart, Goto): rewind quietly, then replay forward.
    if (!Drive(index, s.playhead, 0, false, false)) return false;
    s.seqLoop = 0;
  }
  int wraps = 0;
  while (s.seqLoop < loop) {
    const double loopEnd = (s.loopType == LoopType::Yoyo && (s.seqLoop & 1)) ? 0.0 : s.duration;
    if (!Drive(index, s.playhead, loopEnd, inner, false)) return false;
    if (own && s.onStepComplete && !Call(index, &TweenNode::onStepComplete, "OnStepComplete")) return false;
    ++s.seqLoop;
    if (++wraps >= kMaxWrapsPerUpdate && s.seqLoop < loop) s.seqLoop = loop;
    if (!BeginLoop(index, inner)) return false;
  }
  bool ok = true;
  const double head = HeadAt(index, loop, t, ok);
  if (!ok) return false;
  if (!Drive(index, s.playhead, head, inner, false)) return false;
  s.elapsed = to;
  if (own && s.onUpdate && !Call(index, &TweenNode::onUpdate, "OnUpdate")) return false;
  const bool atEnd = s.runLoops >= 0 && to >= total;
  if (atEnd && !s.complete && own && s.onStepComplete &&
      !Call(index, &TweenNode::onStepComplete, "OnStepComplete"))
    return false;
  return Finish(index, generation, atEnd, own);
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

void TweenManager::LayOut(uint32_t seq) {
  TweenNode& s = At(seq);
  for (uint32_t it = s.firstItem; it != kNoIndex; it = ItemAt(it).next) {
    const SequenceItem& item = ItemAt(it);
    if (item.child == kNoIndex) continue;
    TweenNode& c = At(item.child);
    if (c.kind == TweenKind::Sequence) LayOut(item.child);
    s.duration = std::max(s.duration, item.at + Span(c));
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
        const bool hit = (c > from + kEps && c <= to + kEps) || (includeStart && std::fabs(c - from) <= kEps);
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
        const bool hit = c < from - kEps && c >= to - kEps;
        if (fire && hit && item.callback && !CallItem(seq, item)) return false;
      } else if (!DriveChild(seq, item, to, fire, false)) {
        return false;
      }
    }
    if (to <= kEps) {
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
  const bool reached = head >= item.at - kEps;
  // Forward, a step not reached yet is left alone; backward, one that was
  // played is taken back to its start.
  if (!reached && (forward || !c.started || item.lastLocal <= 0)) return true;
  const double span = Span(c);
  double local = reached ? std::clamp(head - item.at, 0.0, span) : 0.0;
  if (span - local < kEps) local = span;
  if (local == item.lastLocal) return true;
  // A part whose object is gone ends the whole sequence when the playhead gets to it.
  if (!LinksAlive(c)) {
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
  return Goto(ci, childElapsed, fire, fire);
}

// ---------------------------------------------------------------- update

void TweenManager::Update(float dt, float unscaledDt) {
  Busy busy(*this);
  const int frame = Time::frameCount();
  const size_t count = active_.size();
  for (size_t k = 0; k < count; ++k) {
    const uint32_t i = active_[k];
    TweenNode& n = At(i);
    if (!n.inUse || n.killed || n.nested || n.paused || n.complete) continue;
    if (!LinksAlive(n)) {
      KillSilently(i);
      continue;
    }
    // Made during this frame: start now, advance from the next frame on.
    double d = n.createdFrame == frame ? 0.0 : static_cast<double>(n.unscaled ? unscaledDt : dt);
    if (!(d > 0)) d = 0;
    if (n.delayElapsed < n.delay) {
      n.delayElapsed += d;
      if (n.delayElapsed < n.delay - kEps) continue;
      d = std::max(0.0, n.delayElapsed - n.delay);
      n.delayElapsed = n.delay;
    }
    // Nothing moves at time scale 0; leave the target alone.
    if (d == 0 && n.started && !n.needStartSteps) continue;
    const uint32_t generation = n.generation;
    if (!Goto(i, n.elapsed + d, true, true)) continue;
    if (Live(i, generation) && n.complete && n.autoKill) KillNow(i, true);
  }
}

// ---------------------------------------------------------------- control

void TweenManager::Kill(uint32_t index, bool complete) {
  Busy busy(*this);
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
  if (n.runLoops < 0) {
    int loop = 0;
    double t = 0;
    if (n.started) LoopAt(n, n.elapsed, loop, t);
    // End on the end value: a backward yoyo loop finishes with one more forward one.
    n.runLoops = loop + 1 + ((n.loopType == LoopType::Yoyo && (loop & 1)) ? 1 : 0);
  }
  n.delayElapsed = n.delay;
  if (!Goto(index, Total(n), true, withCallbacks)) return;
  if (Live(index, generation) && n.complete && n.autoKill) KillNow(index, true);
}

void TweenManager::Restart(uint32_t index, bool includeDelay) {
  Busy busy(*this);
  TweenNode& n = At(index);
  ++n.epoch;
  n.runLoops = n.loops;
  if (n.started && n.runLoops < 0 && n.duration <= kEps) n.runLoops = 1;
  if (n.started && !Goto(index, 0, false, false)) return;
  n.elapsed = 0;
  n.complete = false;
  n.paused = false;
  n.delayElapsed = includeDelay ? 0 : n.delay;
  n.createdFrame = Time::frameCount();
  if (n.kind == TweenKind::Sequence && n.started) n.needStartSteps = true;
}

void TweenManager::Rewind(uint32_t index) {
  Busy busy(*this);
  const uint32_t generation = At(index).generation;
  Restart(index, true);
  if (Live(index, generation)) At(index).paused = true;
}

void TweenManager::GotoTime(uint32_t index, double seconds, bool andPlay) {
  Busy busy(*this);
  TweenNode& n = At(index);
  const uint32_t generation = n.generation;
  ++n.epoch;
  if (!(seconds > 0)) seconds = 0;
  if (!Goto(index, seconds, false, false)) return;
  n.delayElapsed = n.delay;
  n.paused = !andPlay;
  if (Live(index, generation) && n.complete && n.autoKill) KillNow(index, true);
}

void TweenManager::SetPaused(uint32_t index, bool paused) { At(index).paused = paused; }

// ---------------------------------------------------------------- from

namespace {
TweenValueType ValueTypeOf(const TweenNode& n) {
  switch (n.kind) {
    case TweenKind::Value: return n.valueType;
    case TweenKind::Move:
    case TweenKind::LocalMove:
    case TweenKind::Jump:
    case TweenKind::LocalJump:
    case TweenKind::Scale:
    case TweenKind::RotateEuler:
    case TweenKind::LocalRotateEuler: return TweenValueType::Vec3;
    case TweenKind::Rotate:
    case TweenKind::LocalRotate: return TweenValueType::Quat;
    default: return TweenValueType::None;
  }
}
}  // namespace

void TweenManager::From(uint32_t index, bool relative) {
  Busy busy(*this);
  TweenNode& n = At(index);
  if (n.started) return Misuse("From() on a tween that already started: call it in the frame you make the tween");
  if (ValueTypeOf(n) == TweenValueType::None)
    return Misuse("From() applies to value, move, jump, rotate and scale tweens only");
  float current[4];
  if (!ReadCurrent(index, current)) return;
  float from[4];
  if (IsQuatKind(n.kind)) {
    Quat q = relative ? ToQuat(current) * ToQuat(n.given) : ToQuat(n.given);
    StoreQuat(q.Normalized(), from);
  } else {
    for (int c = 0; c < 4; ++c) {
      from[c] = (relative || n.relative) ? current[c] + n.given[c] : n.given[c];
      if (!(n.axisMask & (1u << c))) from[c] = current[c];
    }
  }
  std::copy(from, from + 4, n.start);
  std::copy(current, current + 4, n.given);
  n.relative = false;
  n.startFixed = true;
  n.fromSwapped = true;
  Write(index, from);
}

void TweenManager::FromValue(uint32_t index, TweenValueType type, const TweenValue& value, bool relative) {
  Busy busy(*this);
  TweenNode& n = At(index);
  if (n.started) return Misuse("From() on a tween that already started: call it in the frame you make the tween");
  const TweenValueType expected = ValueTypeOf(n);
  const bool fits = expected != TweenValueType::None &&
                    (type == expected || (expected == TweenValueType::Vec3 &&
                                          (type == TweenValueType::Float || type == TweenValueType::Vec2)));
  if (!fits) return Misuse("From(value): the value's type does not match what the tween animates");
  float current[4];
  if (!ReadCurrent(index, current)) return;
  float from[4];
  std::copy(value.v, value.v + 4, from);
  if (type == TweenValueType::Vec2 && expected == TweenValueType::Vec3) from[2] = relative ? 0.0f : current[2];
  if (relative && type != TweenValueType::Quat)
    for (int c = 0; c < 4; ++c) from[c] += current[c];
  if (type != TweenValueType::Quat)
    for (int c = 0; c < 4; ++c)
      if (!(n.axisMask & (1u << c))) from[c] = current[c];
  std::copy(from, from + 4, n.start);
  n.startFixed = true;
  Write(index, from);
}

// ---------------------------------------------------------------- sequences

void TweenManager::Insert(uint32_t seq, double at, TweenRef childRef, int how) {
  TweenNode& s = At(seq);
  if (s.kind != TweenKind::Sequence) return Misuse("only a sequence takes steps");
  if (s.started) return Misuse("a sequence takes steps only before it starts: build it in the frame you make it");
  uint32_t ci = kNoIndex;
  TweenNode* c = Resolve(childRef, &ci);
  if (!c) return Misuse("the tween added to a sequence is no longer active");
  if (c->nested) return Misuse("the tween added to a sequence is already part of a sequence");
  if (c->started) return Misuse("the tween added to a sequence already started: add tweens in the frame you make them");
  for (uint32_t k = seq; k != kNoIndex; k = At(k).parent)
    if (k == ci) return Misuse("a sequence cannot contain itself");
  if (c->loops < 0) {
    Log::Warning("tween: a tween with endless loops inside a sequence plays once");
    c->runLoops = 1;
  }
  const double span = Span(*c);
  double place = 0;
  switch (how) {
    case 1: place = s.duration; break;
    case 2: place = s.lastAt; break;
    case 3:
      for (uint32_t it = s.firstItem; it != kNoIndex; it = ItemAt(it).next) ItemAt(it).at += span;
      s.duration += span;
      s.lastAt += span;
      place = 0;
      break;
    default: place = std::isfinite(at) ? std::max(0.0, at) : 0.0; break;
  }
  const uint32_t it = AllocItem();
  SequenceItem& item = ItemAt(it);
  item.at = place;
  item.child = ci;
  if (how == 3) {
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
  c->nested = true;
  c->parent = seq;
  s.lastAt = place;
  s.duration = std::max(s.duration, place + span);
  dirty_ = true;
}

void TweenManager::Interval(uint32_t seq, double seconds, bool prepend) {
  TweenNode& s = At(seq);
  if (s.kind != TweenKind::Sequence) return Misuse("only a sequence takes intervals");
  if (s.started) return Misuse("a sequence takes steps only before it starts: build it in the frame you make it");
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  if (prepend) {
    for (uint32_t it = s.firstItem; it != kNoIndex; it = ItemAt(it).next) ItemAt(it).at += seconds;
    s.lastAt += seconds;
  } else {
    s.lastAt = s.duration;
  }
  s.duration += seconds;
}

void TweenManager::InsertCallback(uint32_t seq, double at, TweenFunction<void()>&& fn, bool append) {
  TweenNode& s = At(seq);
  if (s.kind != TweenKind::Sequence) return Misuse("only a sequence takes callbacks");
  if (s.started) return Misuse("a sequence takes steps only before it starts: build it in the frame you make it");
  const double place = append ? s.duration : (std::isfinite(at) ? std::max(0.0, at) : 0.0);
  const uint32_t it = AllocItem();
  SequenceItem& item = ItemAt(it);
  item.at = place;
  item.callback = std::move(fn);
  item.prev = s.lastItem;
  if (s.lastItem != kNoIndex) ItemAt(s.lastItem).next = it;
  s.lastItem = it;
  if (s.firstItem == kNoIndex) s.firstItem = it;
  s.lastAt = place;
  s.duration = std::max(s.duration, place);
}

}  // namespace eng::detail

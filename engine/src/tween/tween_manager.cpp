/*
 * Runs the life of a tween node from its slot in the pool to its release, and the lookups that
 * handles and log lines rely on. Create takes a slot and lists it in active_; a node that later
 * joins a sequence keeps its entry until the next compaction. Killing only marks: MarkKilled moves
 * the generation on and sets dirty_, and Compact gives the slots back when the last Busy scope
 * closes. Code that holds a Busy can therefore keep using a node while callbacks kill tweens.
 */
#include "tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "eng/core/log.h"
#include "eng/core/time.h"

namespace eng::detail {
namespace {
constexpr int kDefaultTweens = 200;
constexpr int kDefaultSequences = 50;
}  // namespace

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
  pool_.Reserve(tweens, sequences);
  // Negative sizes are clamped first, as the cast to size_t would turn -1 into a huge reservation.
  active_.reserve(static_cast<size_t>(std::max(tweens, 0)) + static_cast<size_t>(std::max(sequences, 0)));
}

uint32_t TweenManager::Create(TweenKind kind, float duration) {
  const uint32_t i = pool_.AllocNode(kind);
  TweenNode& n = At(i);
  if (!std::isfinite(duration)) {
    Misuse("a tween's duration must be a finite number of seconds; it ends at once");
    duration = 0;
  }
  n.duration = std::max(0.0, static_cast<double>(duration));
  n.createdFrame = Time::frameCount();
  n.ease = kind == TweenKind::Sequence ? Ease::Linear : Ease::OutQuad;
  active_.push_back(i);
  return i;
}

TweenNode* TweenManager::Resolve(TweenRef r, uint32_t* index) const {
  if (r.index == kNoIndex || !pool_.Holds(r.index)) return nullptr;
  TweenNode& n = At(r.index);
  // A reused slot is live again but under a newer generation, so an old handle still fails here.
  if (!n.live() || n.generation != r.generation) return nullptr;
  // Its target is gone: it ends (silently) at the next update; treat it as ended now.
  if (!n.linksAlive()) return nullptr;
  if (index) *index = r.index;
  return &n;
}

void TweenManager::MarkKilled(uint32_t index) {
  TweenNode& n = At(index);
  // A node killed before stops here, so Uncount runs once per life.
  if (!n.live()) return;
  n.slot = SlotState::Killed;
  ++n.generation;  // every handle to it turns inert now
  pool_.Uncount(n);
  if (n.kind == TweenKind::Sequence)
    for (uint32_t it = n.firstItem; it != kNoIndex; it = ItemAt(it).next)
      if (ItemAt(it).child != kNoIndex) MarkKilled(ItemAt(it).child);
  dirty_ = true;
}

void TweenManager::FreeTree(uint32_t index) {
  TweenNode& n = At(index);
  if (n.kind == TweenKind::Sequence) {
    for (uint32_t it = n.firstItem; it != kNoIndex;) {
      // Read before FreeItem gives the item back to the pool.
      const uint32_t next = ItemAt(it).next;
      if (ItemAt(it).child != kNoIndex) FreeTree(ItemAt(it).child);
      pool_.FreeItem(it);
      it = next;
    }
  }
  pool_.FreeNode(index);
}

void TweenManager::Compact() {
  // w never passes k, so entries move down in place and creation order is kept.
  size_t w = 0;
  for (size_t k = 0; k < active_.size(); ++k) {
    const uint32_t i = active_[k];
    TweenNode& n = At(i);
    // Nested nodes belong to their sequence; freed slots were a nested node's entry.
    if (n.slot == SlotState::Free || n.nested()) continue;
    if (n.slot == SlotState::Killed) {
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
    if (n.live() && !n.nested()) KillSilently(i);
  }
}

uint32_t TweenManager::RootOf(uint32_t index) const {
  while (At(index).parent != kNoIndex) index = At(index).parent;
  return index;
}

bool TweenManager::IsPlaying(const TweenNode& n) const {
  const TweenNode* root = &n;
  while (root->parent != kNoIndex) root = &At(root->parent);
  // A nested node's own paused flag is not consulted, and a node waiting out its delay counts as
  // playing.
  return !root->paused && !root->complete && !n.complete;
}

const Object* TweenManager::TargetBelow(uint32_t index) const {
  const TweenNode& n = At(index);
  if (Object* o = n.target.get()) return o;
  if (Object* o = n.owner.get()) return o;
  if (n.kind == TweenKind::Sequence)
    for (uint32_t it = n.firstItem; it != kNoIndex; it = ItemAt(it).next)
      if (ItemAt(it).child != kNoIndex)
        if (const Object* o = TargetBelow(ItemAt(it).child)) return o;
  return nullptr;
}

const Object* TweenManager::DescribeTarget(uint32_t index) const {
  for (uint32_t k = index; k != kNoIndex; k = At(k).parent) {
    const TweenNode& n = At(k);
    if (Object* o = n.target.get()) return o;
    if (Object* o = n.owner.get()) return o;
  }
  // A sequence with no object of its own or above it is named after the first live one among its
  // steps, depth first.
  return TargetBelow(index);
}

void TweenManager::Misuse(const char* what) { Log::Error(std::string("tween: ") + what); }

}  // namespace eng::detail

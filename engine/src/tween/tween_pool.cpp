/*
 * Hands out node and sequence-item slots by index from free lists, adding a chunk whenever a list
 * runs empty, and tracks the live counts against the reserved sizes. A node leaves in two steps:
 * Uncount lowers the count while its kind is still known, then FreeNode resets the slot and
 * returns the index. Items do both at once in FreeItem.
 */
#include "tween/tween_pool.h"

#include <algorithm>
#include <string>

#include "eng/core/log.h"

namespace eng::detail {

// Sizes are rounded up to whole chunks: 300 tweens and 20 sequences need 320 nodes, so an empty
// pool grows to 512, and their 160 items fit in one chunk of 256.
void TweenPool::Reserve(int tweens, int sequences) {
  tweens = std::max(tweens, 0);
  sequences = std::max(sequences, 0);
  reservedTweens_ = tweens;
  reservedSequences_ = sequences;
  reservedItems_ = sequences * kItemsPerSequence;
  warned_ = false;
  while (poolNodes() < tweens + sequences) GrowNodes();
  while (poolItems() < reservedItems_) GrowItems();
}

void TweenPool::GrowNodes() {
  nodes_.push_back(std::make_unique<TweenNode[]>(size_t{1} << kChunkBits));
  cold_.push_back(std::make_unique<TweenCold[]>(size_t{1} << kChunkBits));
  const uint32_t base = static_cast<uint32_t>(nodes_.size() - 1) << kChunkBits;
  // Room for every node index, so the push in FreeNode never has to reallocate.
  freeNodes_.reserve(static_cast<size_t>(poolNodes()));
  // Lowest index on top of the stack: new tweens fill the pool from the front.
  for (uint32_t k = (1u << kChunkBits); k-- > 0;) freeNodes_.push_back(base + k);
}

void TweenPool::GrowItems() {
  items_.push_back(std::make_unique<SequenceItem[]>(size_t{1} << kChunkBits));
  const uint32_t base = static_cast<uint32_t>(items_.size() - 1) << kChunkBits;
  freeItems_.reserve(static_cast<size_t>(poolItems()));
  for (uint32_t k = (1u << kChunkBits); k-- > 0;) freeItems_.push_back(base + k);
}

void TweenPool::WarnOverCapacity() {
  if (warned_) return;
  if (liveTweens_ <= reservedTweens_ && liveSequences_ <= reservedSequences_ && liveItems_ <= reservedItems_) return;
  warned_ = true;
  Log::Warning("tweens: " + std::to_string(liveTweens_) + " tweens, " + std::to_string(liveSequences_) +
               " sequences and " + std::to_string(liveItems_) + " sequence steps are live, beyond the " +
               std::to_string(reservedTweens_) + " / " + std::to_string(reservedSequences_) +
               " reserved; the pools grow (reserve more with Tweens::SetCapacity)");
}

uint32_t TweenPool::AllocNode(TweenKind kind) {
  if (freeNodes_.empty()) GrowNodes();
  const uint32_t i = freeNodes_.back();
  freeNodes_.pop_back();
  // Apart from the generation, the slot is at its defaults here: it is either fresh or was reset
  // by FreeNode.
  TweenNode& n = At(i);
  n.slot = SlotState::Live;
  n.kind = kind;
  if (kind == TweenKind::Sequence) {
    ++liveSequences_;
  } else {
    ++liveTweens_;
  }
  WarnOverCapacity();
  return i;
}

void TweenPool::Uncount(const TweenNode& n) {
  if (n.kind == TweenKind::Sequence) {
    --liveSequences_;
  } else {
    --liveTweens_;
  }
}

void TweenPool::FreeNode(uint32_t index) {
  TweenNode& n = At(index);
  const uint32_t generation = n.generation;
  n = TweenNode{};
  n.generation = generation;
  // Also drops the getter and whatever it captured.
  ColdAt(index) = TweenCold{};
  freeNodes_.push_back(index);
}

uint32_t TweenPool::AllocItem() {
  if (freeItems_.empty()) GrowItems();
  const uint32_t it = freeItems_.back();
  freeItems_.pop_back();
  ++liveItems_;
  WarnOverCapacity();
  return it;
}

void TweenPool::FreeItem(uint32_t it) {
  ItemAt(it) = SequenceItem{};
  freeItems_.push_back(it);
  --liveItems_;
}

}  // namespace eng::detail

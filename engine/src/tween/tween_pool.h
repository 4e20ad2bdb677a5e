#pragma once
// TweenPool: the store behind tween handles (private to the tween module).
// Nodes and sequence items live in chunks of 256 that never move, so
// callbacks may run while the pools grow without invalidating any reference.
// Frees are the caller's business: the manager frees a killed node only at
// compaction, when no callback of it is on the stack.
#include <cstdint>
#include <memory>
#include <vector>

#include "tween/tween_node.h"

namespace eng::detail {

class TweenPool {
public:
  // Reserves room for this many live nodes (tweens and sequences) and
  // kItemsPerSequence steps per sequence; never shrinks. Re-arms the
  // over-capacity warning.
  void Reserve(int tweens, int sequences);

  // A live node from the free list (growing it if needed); counts it.
  uint32_t AllocNode(TweenKind kind);
  // The node stopped counting as live (killed); its slot is still held.
  void Uncount(const TweenNode& n);
  // Back to the free list; the generation is kept so old handles stay inert.
  void FreeNode(uint32_t index);
  uint32_t AllocItem();
  void FreeItem(uint32_t item);

  TweenNode& At(uint32_t index) const { return nodes_[index >> kChunkBits][index & kChunkMask]; }
  TweenCold& ColdAt(uint32_t index) const { return cold_[index >> kChunkBits][index & kChunkMask]; }
  SequenceItem& ItemAt(uint32_t index) const { return items_[index >> kChunkBits][index & kChunkMask]; }
  bool Holds(uint32_t index) const { return index < static_cast<uint32_t>(poolNodes()); }

  int liveTweens() const { return liveTweens_; }
  int liveSequences() const { return liveSequences_; }
  int reservedTweens() const { return reservedTweens_; }
  int reservedSequences() const { return reservedSequences_; }
  int poolNodes() const { return static_cast<int>(nodes_.size()) << kChunkBits; }
  int poolItems() const { return static_cast<int>(items_.size()) << kChunkBits; }
  bool overCapacity() const { return warned_; }

private:
  static constexpr uint32_t kChunkBits = 8;
  static constexpr uint32_t kChunkMask = (1u << kChunkBits) - 1;
  static constexpr int kItemsPerSequence = 8;

  void GrowNodes();
  void GrowItems();
  void WarnOverCapacity();

  std::vector<std::unique_ptr<TweenNode[]>> nodes_;
  std::vector<std::unique_ptr<TweenCold[]>> cold_;  // chunk for chunk beside nodes_
  std::vector<std::unique_ptr<SequenceItem[]>> items_;
  std::vector<uint32_t> freeNodes_;
  std::vector<uint32_t> freeItems_;
  bool warned_ = false;
  int reservedTweens_ = 0, reservedSequences_ = 0, reservedItems_ = 0;
  int liveTweens_ = 0, liveSequences_ = 0, liveItems_ = 0;
};

}  // namespace eng::detail

#pragma once
// SkeletonAsset: bones (a tree with set-up transforms), slots (a sprite
// attachment on a bone, in draw order) and named animations with timelines,
// loaded from a ".skel.json" (docs/content/formats.md).
//
// Timeline values are relative to the set-up pose: `rotate` adds degrees,
// `translate` adds an offset, `scale` multiplies; slot `alpha` is absolute.
// Keys are interpolated linearly; a timeline holds its first value before its
// first key and its last value after its last key.
//
// Not a player (SkeletonAnimation is). Immutable once loaded, shared by
// every skeleton that shows it. Loading runs on the main thread.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "eng/anim/clip_asset.h"
#include "eng/anim/curve.h"
#include "eng/data/json.h"
#include "eng/render/sprite.h"

namespace eng {

struct SkeletonBone {
  std::string name;
  int parent = -1;  // index into SkeletonAsset::bones; always before this bone
  float x = 0, y = 0, rot = 0, sx = 1, sy = 1;
};

struct SkeletonSlot {
  std::string name;
  int bone = 0;
  std::string attachment;          // sprite resource path ("" = nothing drawn)
  std::shared_ptr<Sprite> sprite;  // nullptr when it could not be loaded (logged)
  int order = 0;
};

struct BoneTimeline {
  int bone = 0;
  std::vector<CurveKey> rotate;                  // degrees added to the set-up rotation
  std::vector<CurveKey> translateX, translateY;  // added to the set-up position
  std::vector<CurveKey> scaleX, scaleY;          // multiply the set-up scale
};

struct SlotTimeline {
  int slot = 0;
  std::vector<CurveKey> alpha;
};

struct SkeletonAnimationData {
  std::string name;
  float duration = 0;  // seconds; the last key's time when not given
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
};

struct SkeletonAsset {
  std::string path;
  std::string name;
  std::vector<SkeletonBone> bones;  // parents before children
  std::vector<SkeletonSlot> slots;  // in draw order (ascending order, ties keep file order)
  std::vector<SkeletonAnimationData> animations;

  // Index of the bone / slot with that name, or -1.
  int FindBone(std::string_view boneName) const;
  int FindSlot(std::string_view slotName) const;
  const SkeletonAnimationData* FindAnimation(std::string_view animationName) const;
};

// Builds a skeleton from a parsed document; `source` names the file in
// errors. A malformed document (not an object, no bones, a parent cycle)
// throws ResourceError; a missing attachment sprite is logged and not drawn;
// timelines of unknown bones or slots are dropped with a warning.
std::shared_ptr<SkeletonAsset> ParseSkeleton(const json::Json& doc, const std::string& source,
                                             const SpriteResolver& sprites = {});
// Reads "<fullPath>.skel.json" (the Resources loader signature).
std::shared_ptr<SkeletonAsset> LoadSkeletonFile(const std::string& fullPath, const std::string& resourcePath,
                                                const SpriteResolver& sprites = {});
// The cached skeleton at a resource path; throws ResourceError.
std::shared_ptr<SkeletonAsset> LoadSkeleton(const std::string& resourcePath);

}  // namespace eng

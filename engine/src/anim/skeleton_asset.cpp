// ".skel.json" -> SkeletonAsset.
#include "eng/anim/skeleton_asset.h"

#include <algorithm>
#include <map>

#include "anim/asset_util.h"
#include "eng/anim/anim.h"
#include "eng/core/error.h"
#include "eng/scene/contain.h"
#include "eng/scene/resources.h"

namespace eng {

namespace {

using anim_detail::Warn;

// Reads an array of keyed objects; `fields` names the value members, each
// filling its own curve (absent members take `defaults`). Keys end sorted by
// time; keys without a usable "t" are dropped with a warning.
void ReadKeys(const json::Json& parent, std::string_view key, const std::string& where, const std::string& source,
              std::initializer_list<std::pair<const char*, std::vector<CurveKey>*>> fields, float defaultValue) {
  // A missing array is normal and leaves the curves empty, which later samples as no change.
  const json::Json* arr = json::detail::Member(parent, key);
  if (!arr) return;
  if (!arr->is_array()) {
    Warn(source, where + "." + std::string(key) + " must be an array of keys; ignored");
    return;
  }
  json::detail::KeyScope scope(key);
  for (size_t i = 0; i < arr->size(); ++i) {
    const json::Json& k = (*arr)[i];
    json::detail::KeyScope index(i);
    float t = -1;
    if (!k.is_object() || !anim_detail::ReadFinite(k, "t", t) || t < 0) {
      Warn(source, where + "." + std::string(key) + "[" + std::to_string(i) + "] needs a time \"t\" >= 0; skipped");
      continue;
    }
    // Every field gets a key at this time, even if the file leaves its value out. In a translate
    // track, a key with only x = 5 adds 5 to the X curve and 0 to the Y curve, so both curves
    // share the same times.
    for (auto& [name, curve] : fields) {
      float v = defaultValue;
      anim_detail::ReadFinite(k, name, v);
      curve->push_back({t, v});
    }
  }
  for (auto& [name, curve] : fields)
    std::stable_sort(curve->begin(), curve->end(), [](const CurveKey& a, const CurveKey& b) { return a.t < b.t; });
}

// Expects sorted keys, as ReadKeys leaves them, and returns t unchanged for an empty curve.
float LastKeyTime(const std::vector<CurveKey>& keys, float t) { return keys.empty() ? t : std::max(t, keys.back().t); }

// Parents before children, keeping file order where it already holds.
std::vector<SkeletonBone> OrderBones(std::vector<SkeletonBone> bones, const std::vector<std::string>& parents,
                                     const std::string& source) {
  // Parents are given by name, so a duplicate name would be ambiguous and is refused.
  std::map<std::string, int, std::less<>> byName;
  for (size_t i = 0; i < bones.size(); ++i)
    if (!byName.emplace(bones[i].name, static_cast<int>(i)).second)
      throw ResourceError(source, "two bones are named \"" + bones[i].name + "\"");
  // Parent of each bone as an index into the file order; -1 marks a root, which is also what a
  // bone with an unknown parent becomes.
  std::vector<int> parentOf(bones.size(), -1);
  for (size_t i = 0; i < bones.size(); ++i) {
    if (parents[i].empty()) continue;
    auto it = byName.find(parents[i]);
    if (it == byName.end()) {
      Warn(source,
           "bone \"" + bones[i].name + "\" names parent \"" + parents[i] + "\", which does not exist; it is a root");
      continue;
    }
    parentOf[i] = it->second;
  }
  std::vector<int> state(bones.size(), 0);  // 0 new, 1 visiting, 2 placed
  std::vector<int> order;
  std::vector<int> newIndex(bones.size(), -1);
  for (size_t start = 0; start < bones.size(); ++start) {
    // Walk up to the first placed ancestor, then place the chain top-down.
    std::vector<int> chain;
    // For a file listing hand, arm, root, each the child of the next, the first walk collects
    // hand, arm, root. Placing them in reverse gives root 0, arm 1, hand 2, and the later starts
    // find their bones already placed.
    int b = static_cast<int>(start);
    while (b >= 0 && state[static_cast<size_t>(b)] != 2) {
      // Each walk places its whole chain before the next one starts, so meeting a bone still being
      // visited means this walk has come back to itself.
      if (state[static_cast<size_t>(b)] == 1)
        throw ResourceError(source, "bone \"" + bones[static_cast<size_t>(b)].name + "\" is its own ancestor");
      state[static_cast<size_t>(b)] = 1;
      chain.push_back(b);
      b = parentOf[static_cast<size_t>(b)];
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      state[static_cast<size_t>(*it)] = 2;
      newIndex[static_cast<size_t>(*it)] = static_cast<int>(order.size());
      order.push_back(*it);
    }
  }
  std::vector<SkeletonBone> out;
  out.reserve(bones.size());
  for (int i : order) {
    SkeletonBone bone = bones[static_cast<size_t>(i)];
    int p = parentOf[static_cast<size_t>(i)];
    // The parent index is translated from file order to the new order. The parent was placed
    // earlier, so its index is always smaller than the bone's own.
    bone.parent = p >= 0 ? newIndex[static_cast<size_t>(p)] : -1;
    out.push_back(std::move(bone));
  }
  return out;
}

}  // namespace

// Linear search by exact name, -1 when absent. The index is also the bone's place in the pose
// arrays.
int SkeletonAsset::FindBone(std::string_view boneName) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == boneName) return static_cast<int>(i);
  return -1;
}

// Slot names are not checked for duplicates; the first one in drawing order is returned.
int SkeletonAsset::FindSlot(std::string_view slotName) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == slotName) return static_cast<int>(i);
  return -1;
}

// The pointer leads into the animations vector, so it is good only while the asset lives and that
// vector is unchanged.
const SkeletonAnimationData* SkeletonAsset::FindAnimation(std::string_view animationName) const {
  for (const auto& a : animations)
    if (a.name == animationName) return &a;
  return nullptr;
}

// Builds in a fixed order: bones are sorted first because slots store bone indices, and slots are
// sorted next because animations store slot indices. Broken bones throw, since everything else
// hangs on them; bad slots, keys and timelines are dropped with a warning. Sprites come from the
// given resolver, or from ResolveSprite if it is empty.
std::shared_ptr<SkeletonAsset> ParseSkeleton(const json::Json& doc, const std::string& source,
                                             const SpriteResolver& sprites) {
  if (!doc.is_object()) throw ResourceError(source, "a skeleton must be a JSON object");
  json::SourceScope scope(source);
  auto skel = std::make_shared<SkeletonAsset>();
  skel->path = source;
  skel->name = anim_detail::LastSegment(source);

  // Bones.
  const json::Json* bonesJson = json::detail::Member(doc, "bones");
  // The skeleton can't be built without bones, so this throws where a bad slot would only warn.
  if (!bonesJson || !bonesJson->is_array() || bonesJson->empty())
    throw ResourceError(source, "a skeleton needs a non-empty \"bones\" array");
  std::vector<SkeletonBone> bones;
  std::vector<std::string> parents;
  {
    json::detail::KeyScope key("bones");
    for (size_t i = 0; i < bonesJson->size(); ++i) {
      const json::Json& b = (*bonesJson)[i];
      json::detail::KeyScope index(i);
      SkeletonBone bone;
      std::string parent;
      if (!b.is_object() || !json::Read(b, "name", bone.name) || bone.name.empty())
        throw ResourceError(source, "bones[" + std::to_string(i) + "] needs a \"name\"");
      json::Read(b, "parent", parent);
      anim_detail::ReadFinite(b, "x", bone.x);
      anim_detail::ReadFinite(b, "y", bone.y);
      anim_detail::ReadFinite(b, "rot", bone.rot);
      anim_detail::ReadFinite(b, "sx", bone.sx);
      anim_detail::ReadFinite(b, "sy", bone.sy);
      bones.push_back(std::move(bone));
      // Kept in step with bones: parents[i] belongs to bones[i] until OrderBones has run.
      parents.push_back(std::move(parent));
    }
  }
  skel->bones = OrderBones(std::move(bones), parents, source);

  // Slots.
  struct RawSlot {
    std::string name, bone, attachment;
    int order = 0;
    // Tells an order given in the file from the default, since 0 is a valid order.
    bool hasOrder = false;
  };
  std::vector<RawSlot> raw;
  json::ReadEach(doc, "slots", raw, [](const json::Json& o, RawSlot& s) {
    json::Read(o, "name", s.name);
    json::Read(o, "bone", s.bone);
    json::Read(o, "attachment", s.attachment);
    s.hasOrder = json::Read(o, "order", s.order);
  });
  for (size_t i = 0; i < raw.size(); ++i) {
    RawSlot& r = raw[i];
    int bone = skel->FindBone(r.bone);
    if (bone < 0) {
      Warn(source, "slot \"" + r.name + "\" is on bone \"" + r.bone + "\", which does not exist; skipped");
      continue;
    }
    // A slot without a name takes its bone's, so timelines and lookups can still reach it.
    if (r.name.empty()) r.name = r.bone;
    SkeletonSlot slot;
    slot.name = r.name;
    slot.bone = bone;
    slot.attachment = r.attachment;
    // The default is the position in the file's list, counting skipped slots too. With none given,
    // file order is drawing order; an explicit 0 on the third slot ties with the first, and the
    // stable sort puts it after that one.
    slot.order = r.hasOrder ? r.order : static_cast<int>(i);
    if (!slot.attachment.empty()) {
      // A sprite that can't be resolved costs only the picture: the slot stays, with a null sprite
      // that drawing skips, and its timelines remain valid.
      if (!Contain("resolving the sprite of slot \"" + slot.name + "\"", source, [&] {
            slot.sprite = sprites ? sprites(slot.attachment) : ResolveSprite(slot.attachment);
            // Turns a null result into an error, so it takes the same path as a resolver that
            // throws.
            if (!slot.sprite) throw ResourceError(slot.attachment, "no sprite");
          }))
        slot.sprite = nullptr;
    }
    skel->slots.push_back(std::move(slot));
  }
  // Must come before the animations are read, because SlotTimeline keeps an index into this list
  // and sorting later would make it point at another slot.
  std::stable_sort(skel->slots.begin(), skel->slots.end(),
                   [](const SkeletonSlot& a, const SkeletonSlot& b) { return a.order < b.order; });

  // Animations.
  const json::Json* anims = json::detail::Member(doc, "animations");
  if (anims && !anims->is_object()) {
    Warn(source, "\"animations\" must be an object of named animations; ignored");
    anims = nullptr;
  }
  if (anims) {
    json::detail::KeyScope key("animations");
    for (auto it = anims->begin(); it != anims->end(); ++it) {
      json::detail::KeyScope nameScope(it.key());
      const json::Json& a = it.value();
      std::string where = "animation \"" + it.key() + "\"";
      if (!a.is_object()) {
        Warn(source, where + " is not an object; skipped");
        continue;
      }
      SkeletonAnimationData anim;
      anim.name = it.key();
      // Latest key time across all bone and slot timelines of this animation, its length unless
      // the file gives one.
      float lastKey = 0;
      if (const json::Json* boneTl = json::detail::Member(a, "bones"); boneTl && boneTl->is_object()) {
        json::detail::KeyScope bonesScope("bones");
        for (auto bt = boneTl->begin(); bt != boneTl->end(); ++bt) {
          json::detail::KeyScope boneScope(bt.key());
          BoneTimeline tl;
          tl.bone = skel->FindBone(bt.key());
          if (tl.bone < 0 || !bt.value().is_object()) {
            Warn(source, where + " keys bone \"" + bt.key() + "\", which does not exist; dropped");
            continue;
          }
          std::string w = where + ".bones." + bt.key();
          ReadKeys(bt.value(), "rotate", w, source, {{"v", &tl.rotate}}, 0);
          ReadKeys(bt.value(), "translate", w, source, {{"x", &tl.translateX}, {"y", &tl.translateY}}, 0);
          // Scale multiplies the setup pose, so a missing axis defaults to 1, not 0 as for
          // rotation and translation.
          ReadKeys(bt.value(), "scale", w, source, {{"x", &tl.scaleX}, {"y", &tl.scaleY}}, 1);
          // The Y curves can be left out because ReadKeys gives them the same key times as their X
          // curves.
          for (auto* c : {&tl.rotate, &tl.translateX, &tl.scaleX}) lastKey = LastKeyTime(*c, lastKey);
          anim.bones.push_back(std::move(tl));
        }
      }
      if (const json::Json* slotTl = json::detail::Member(a, "slots"); slotTl && slotTl->is_object()) {
        json::detail::KeyScope slotsScope("slots");
        for (auto st = slotTl->begin(); st != slotTl->end(); ++st) {
          json::detail::KeyScope slotScope(st.key());
          SlotTimeline tl;
          tl.slot = skel->FindSlot(st.key());
          if (tl.slot < 0 || !st.value().is_object()) {
            Warn(source, where + " keys slot \"" + st.key() + "\", which does not exist; dropped");
            continue;
          }
          ReadKeys(st.value(), "alpha", where + ".slots." + st.key(), source, {{"v", &tl.alpha}}, 1);
          lastKey = LastKeyTime(tl.alpha, lastKey);
          anim.slots.push_back(std::move(tl));
        }
      }
      // With bone keys up to 0.8 s and a slot key at 1.2 s, the length is 1.2 s. A "duration" of 0
      // or more replaces it, even a shorter one that cuts off the last keys.
      anim.duration = lastKey;
      float duration = 0;
      if (anim_detail::ReadFinite(a, "duration", duration)) {
        if (duration >= 0) anim.duration = duration;
        else Warn(source, where + ": \"duration\" must be >= 0; using the last key's time");
      }
      skel->animations.push_back(std::move(anim));
    }
  }
  return skel;
}

// Takes the path without its extension. The file name serves for messages while parsing; the
// resource path, if given, then becomes the asset's path and the source of its name.
std::shared_ptr<SkeletonAsset> LoadSkeletonFile(const std::string& fullPath, const std::string& resourcePath,
                                                const SpriteResolver& sprites) {
  std::string file = fullPath + ".skel.json";
  json::Json doc = json::LoadFileOrThrow(file);
  auto skel = ParseSkeleton(doc, file, sprites);
  skel->path = resourcePath.empty() ? file : resourcePath;
  skel->name = anim_detail::LastSegment(skel->path);
  return skel;
}

std::shared_ptr<SkeletonAsset> LoadSkeleton(const std::string& resourcePath) {
  // Callable before the app installed the module (tools, early start-up).
  if (!Resources::HasLoader<SkeletonAsset>()) RegisterAnimationLoaders();
  return Resources::Load<SkeletonAsset>(resourcePath);
}

}  // namespace eng

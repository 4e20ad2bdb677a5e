// ".clip.json" -> ClipAsset: both authoring forms expanded into per-frame
// placement lists.
#include "eng/anim/clip_asset.h"

#include <algorithm>
#include <map>
#include <optional>

#include "anim/asset_util.h"
#include "eng/anim/anim.h"
#include "eng/core/error.h"
#include "eng/core/log.h"
#include "eng/scene/contain.h"
#include "eng/scene/resources.h"
#include "eng/tween/ease.h"

namespace eng {

namespace {

using anim_detail::Warn;

// A clip longer than this is corrupt content, not an animation (an hour at
// 24 fps); refusing it keeps a typo from allocating gigabytes.
constexpr int kMaxFrames = 100000;
// Placements are what a clip costs (memory and load time), and a few held
// layers over many frames multiply into a lot of them: a 20 KB file could
// ask for gigabytes. Our clips have a few hundred; a long cut-scene of
// 3000 frames x 300 layers still fits.
constexpr size_t kMaxPlacements = 1000000;

// Counts placements against kMaxPlacements before they are made, so a file
// over the limit is refused having built nothing beyond it.
class PlacementBudget {
public:
  // Only a reference to the source is kept, so that string must outlive the budget.
  explicit PlacementBudget(const std::string& source) : source_(source) {}
  // Comparing with the room left, rather than adding first, cannot overflow, because used_ never
  // exceeds the limit. With 999990 used, a request for 10 passes and one for 11 throws, leaving
  // used_ unchanged.
  void Take(size_t n) {
    if (n > kMaxPlacements - used_)
      throw ResourceError(source_, "the clip needs more than " + std::to_string(kMaxPlacements) +
                                       " part placements (frames x layers); split it or shorten held layers");
    used_ += n;
  }

private:
  const std::string& source_;
  size_t used_ = 0;
};

enum class KeyEase : uint8_t { Step, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, OutBack };

// The match is exact and case-sensitive. An unknown name gives nullopt rather than a default, so
// the caller can warn before it falls back to linear.
std::optional<KeyEase> EaseFromName(std::string_view name) {
  static const std::pair<std::string_view, KeyEase> kNames[] = {
      {"linear", KeyEase::Linear},   {"step", KeyEase::Step},           {"inSine", KeyEase::InSine},
      {"outSine", KeyEase::OutSine}, {"inOutSine", KeyEase::InOutSine}, {"inQuad", KeyEase::InQuad},
      {"outQuad", KeyEase::OutQuad}, {"inOutQuad", KeyEase::InOutQuad}, {"outBack", KeyEase::OutBack},
  };
  for (auto& [n, e] : kNames)
    if (n == name) return e;
  return std::nullopt;
}

// Maps the linear position t within a segment to the blend factor between its two keys. OutBack
// goes above 1 on the way, so the result must not be taken as a 0..1 value.
float ApplyEase(KeyEase e, float t) {
  switch (e) {
    case KeyEase::Step:
      return 0;  // the segment holds its first key until the next key's frame
    case KeyEase::Linear:
      return t;
    case KeyEase::InSine:
      return EvaluateEase(Ease::InSine, t);
    case KeyEase::OutSine:
      return EvaluateEase(Ease::OutSine, t);
    case KeyEase::InOutSine:
      return EvaluateEase(Ease::InOutSine, t);
    case KeyEase::InQuad:
      return EvaluateEase(Ease::InQuad, t);
    case KeyEase::OutQuad:
      return EvaluateEase(Ease::OutQuad, t);
    case KeyEase::InOutQuad:
      return EvaluateEase(Ease::InOutQuad, t);
    case KeyEase::OutBack:
      return EvaluateEase(Ease::OutBack, t);
  }
  return t;
}

// The defaults are the neutral placement: no offset or rotation, scale 1, fully opaque. A layer's
// first key and every explicit placement start from them, so a file only has to give what differs.
struct Values {
  float x = 0, y = 0, rot = 0, sx = 1, sy = 1, alpha = 1;
};

// A key after its absent fields are filled in, so v is complete. The ease shapes the segment that
// arrives at this key, not the one that leaves it; on a layer's first key it has no effect.
struct LayerKey {
  int f = 0;
  Values v;
  KeyEase ease = KeyEase::Linear;
};

// Both authoring forms end here, so they obey the same rules. Alpha is clamped because a file may
// give any number and an overshooting ease can pass 1; position, rotation and scale keep their
// overshoot. The matrix is built once at load and must match the separate fields.
ClipPlacement MakePlacement(int part, const Values& v, int order) {
  ClipPlacement p;
  p.part = part;
  p.x = v.x;
  p.y = v.y;
  p.rot = v.rot;
  p.sx = v.sx;
  p.sy = v.sy;
  p.alpha = std::clamp(v.alpha, 0.0f, 1.0f);
  p.order = order;
  p.local = anim_detail::MakeTrs(v.x, v.y, v.rot, v.sx, v.sy);
  return p;
}

// Reads the fields present in `obj` over `v` (absent ones keep their value).
void ReadValues(const json::Json& obj, Values& v) {
  // A value that is not finite counts as absent here, so the field keeps what it had.
  anim_detail::ReadFinite(obj, "x", v.x);
  anim_detail::ReadFinite(obj, "y", v.y);
  anim_detail::ReadFinite(obj, "rot", v.rot);
  anim_detail::ReadFinite(obj, "sx", v.sx);
  anim_detail::ReadFinite(obj, "sy", v.sy);
  anim_detail::ReadFinite(obj, "alpha", v.alpha);
}

// Gives -1 for an unlisted name. Callers must drop such an entry, because FrameBounds later uses
// the index on clip.parts without a check.
int PartIndex(const std::map<std::string, int, std::less<>>& index, const std::string& name) {
  auto it = index.find(name);
  return it == index.end() ? -1 : it->second;
}

// The `layers` form: eased keys per part, expanded frame by frame.
void ExpandLayers(const json::Json& layers, const std::string& source,
                  const std::map<std::string, int, std::less<>>& partIndex, ClipAsset& clip) {
  PlacementBudget budget(source);
  for (size_t li = 0; li < layers.size(); ++li) {
    const json::Json& layer = layers[li];
    std::string where = "layers[" + std::to_string(li) + "]";
    if (!layer.is_object()) {
      Warn(source, where + " is not an object; skipped");
      continue;
    }
    json::detail::KeyScope scope("layers");
    json::detail::KeyScope index(li);
    std::string partName;
    json::Read(layer, "part", partName);
    int part = PartIndex(partIndex, partName);
    if (part < 0) {
      Warn(source, where + " names part \"" + partName + "\", which \"parts\" does not list; skipped");
      continue;
    }
    // By default layers stack in file order, a later one having the higher order.
    int order = static_cast<int>(li);
    json::Read(layer, "order", order);
    bool hold = false;
    json::Read(layer, "hold", hold);

    const json::Json* keysJson = json::detail::Member(layer, "keys");
    if (!keysJson || !keysJson->is_array() || keysJson->empty()) {
      Warn(source, where + " (part \"" + partName + "\") has no keys; skipped");
      continue;
    }
    // Holds pointers into the parsed document, which stays alive for the whole call, so sorting
    // moves no JSON.
    std::vector<std::pair<int, const json::Json*>> raw;
    for (size_t ki = 0; ki < keysJson->size(); ++ki) {
      const json::Json& k = (*keysJson)[ki];
      int f = -1;
      if (!k.is_object() || !json::Read(k, "f", f) || f < 0) {
        Warn(source, where + ".keys[" + std::to_string(ki) + "] needs a frame number \"f\" >= 0; skipped");
        continue;
      }
      raw.emplace_back(f, &k);
    }
    // Keys are meant to be in frame order; a stable sort keeps a file with
    // a misplaced key working, and "absent fields keep the previous key's
    // value" then follows frame order.
    std::stable_sort(raw.begin(), raw.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<LayerKey> keys;
    // Carries values from key to key. With keys {f:0, x:10} and {f:5, y:3}, the second becomes x
    // 10, y 3. It must live outside the loop, or each key would fall back to the defaults.
    Values running;
    for (auto& [f, k] : raw) {
      LayerKey key;
      ReadValues(*k, running);
      key.f = f;
      key.v = running;
      std::string easeName;
      if (json::Read(*k, "ease", easeName)) {
        if (auto e = EaseFromName(easeName)) key.ease = *e;
        else
          Warn(source,
               where + " key at frame " + std::to_string(f) + ": unknown ease \"" + easeName + "\"; using linear");
      }
      // Merging equal frames keeps key frames strictly increasing, which the division by b.f - a.f
      // below relies on. The later key replaces the ease, but fields it omits still come from the
      // earlier one through running.
      if (!keys.empty() && keys.back().f == f) {
        Warn(source, where + " has two keys at frame " + std::to_string(f) + "; the later one wins");
        keys.back() = key;
      } else {
        keys.push_back(key);
      }
      if (f >= clip.frameCount)
        Warn(source, where + " has a key at frame " + std::to_string(f) + ", past the last frame " +
                         std::to_string(clip.frameCount - 1));
    }
    if (keys.empty()) continue;

    // The layer is absent before its first key, even with hold. Without hold it ends at its last
    // key; with hold that key's values continue to the clip's end. Keys past the end still shape
    // the motion: in a 10-frame clip with linear keys at 0 and 20, frame 9 shows 45% of the way.
    int first = keys.front().f;
    int last = hold ? clip.frameCount - 1 : std::min(keys.back().f, clip.frameCount - 1);
    // If the first key lies past the clip's end, last is below first: the loop makes nothing, and
    // the unsigned subtraction would wrap. Otherwise both ends count, so frames 3 to 7 take 5
    // placements.
    if (last >= first) budget.Take(static_cast<size_t>(last) - static_cast<size_t>(first) + 1);
    size_t seg = 0;
    for (int f = first; f <= last; ++f) {
      while (seg + 1 < keys.size() && keys[seg + 1].f <= f) ++seg;
      // On or after the last key there is no next key to blend with, so these values are used as
      // they are.
      Values v = keys[seg].v;
      if (seg + 1 < keys.size()) {
        const LayerKey& a = keys[seg];
        const LayerKey& b = keys[seg + 1];
        // The search above has already moved past any key at or before f, so t is at least 0 and
        // below 1. For keys at 0 and 10 with x 0 and 100, frame 5 gives t 0.5: x is 50 with linear
        // and 25 with inQuad.
        float t = static_cast<float>(f - a.f) / static_cast<float>(b.f - a.f);
        float e = ApplyEase(b.ease, t);
        // The unclamped form lets outBack overshoot its target before settling.
        v.x = mathf::LerpUnclamped(a.v.x, b.v.x, e);
        v.y = mathf::LerpUnclamped(a.v.y, b.v.y, e);
        v.rot = mathf::LerpUnclamped(a.v.rot, b.v.rot, e);
        v.sx = mathf::LerpUnclamped(a.v.sx, b.v.sx, e);
        v.sy = mathf::LerpUnclamped(a.v.sy, b.v.sy, e);
        v.alpha = mathf::LerpUnclamped(a.v.alpha, b.v.alpha, e);
      }
      clip.frames[static_cast<size_t>(f)].push_back(MakePlacement(part, v, order));
    }
  }
}

// The explicit `frames` form: one placement list per frame.
void ReadFrames(const json::Json& frames, const std::string& source,
                const std::map<std::string, int, std::less<>>& partIndex, ClipAsset& clip) {
  if (static_cast<int>(frames.size()) != clip.frameCount)
    Warn(source, "\"frames\" lists " + std::to_string(frames.size()) + " frames but \"frameCount\" is " +
                     std::to_string(clip.frameCount) + "; missing frames are empty, extra ones are ignored");
  // The shorter of the two lengths bounds the loop, so an extra list never indexes past
  // clip.frames.
  size_t n = std::min(frames.size(), static_cast<size_t>(clip.frameCount));
  PlacementBudget budget(source);
  for (size_t f = 0; f < n; ++f) {
    const json::Json& list = frames[f];
    // A null entry is a deliberate way to write an empty frame, so it gives no warning.
    if (list.is_null()) continue;
    if (!list.is_array()) {
      Warn(source, "frames[" + std::to_string(f) + "] is not a list of placements; the frame is empty");
      continue;
    }
    // Charges the whole list before reading it, including entries that are skipped below.
    budget.Take(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      const json::Json& p = list[i];
      std::string where = "frames[" + std::to_string(f) + "][" + std::to_string(i) + "]";
      if (!p.is_object()) {
        Warn(source, where + " is not an object; skipped");
        continue;
      }
      json::detail::KeyScope scope("frames");
      json::detail::KeyScope fi(f);
      json::detail::KeyScope pi(i);
      std::string partName;
      json::Read(p, "part", partName);
      int part = PartIndex(partIndex, partName);
      if (part < 0) {
        Warn(source, where + " names part \"" + partName + "\", which \"parts\" does not list; skipped");
        continue;
      }
      // Starts afresh for each placement: unlike layer keys, nothing carries over from an earlier
      // entry or frame.
      Values v;
      ReadValues(p, v);
      int order = 0;
      json::Read(p, "order", order);
      clip.frames[f].push_back(MakePlacement(part, v, order));
    }
  }
}

// Axis-aligned box, in the clip's space, around the sprites of one frame. All four corners are
// transformed because rotation or negative scale can make any of them the extreme. Parts without a
// sprite add nothing, and a frame with no sprites gives a default Rect.
Rect FrameBounds(const ClipAsset& clip, const std::vector<ClipPlacement>& frame) {
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const ClipPlacement& p : frame) {
    const Sprite* s = clip.parts[static_cast<size_t>(p.part)].sprite.get();
    if (!s) continue;
    Bounds b = s->bounds();
    Vec2 corners[4] = {{b.min().x, b.min().y}, {b.max().x, b.min().y}, {b.max().x, b.max().y}, {b.min().x, b.max().y}};
    for (Vec2 c : corners) {
      Vec2 q = p.local.Apply(c);
      // The first corner seeds the box; starting from zeros would always pull the origin into it.
      if (!any) {
        x0 = x1 = q.x;
        y0 = y1 = q.y;
        any = true;
      } else {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
      }
    }
  }
  return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

// Finds the highest key frame, to derive a missing "frameCount". With no usable key it returns -1,
// which becomes a count of 0 and is refused. Clamping to kMaxFrames keeps a huge number inside
// int, yet still gives a count one over the limit, so the clip is refused too.
int MaxLayerFrame(const json::Json& layers) {
  int maxF = -1;
  for (const json::Json& layer : layers) {
    const json::Json* keys = json::detail::Member(layer, "keys");
    if (!keys || !keys->is_array()) continue;
    for (const json::Json& k : *keys) {
      const json::Json* f = json::detail::Member(k, "f");
      if (f && f->is_number_integer())
        maxF = std::max(maxF, static_cast<int>(std::clamp<int64_t>(f->get<int64_t>(), -1, kMaxFrames)));
    }
  }
  return maxF;
}

}  // namespace

std::shared_ptr<Sprite> ResolveSprite(const std::string& resourcePath) {
  if (Resources::HasLoader<Sprite>()) return Resources::Load<Sprite>(resourcePath);
  // No sprite loader registered (a program without the render module's
  // set-up): read the PNG under the asset root, refusing paths that leave it.
  if (std::string refused = Resources::CheckPath(resourcePath); !refused.empty() || resourcePath.empty())
    throw ResourceError(resourcePath, "refused: " + (refused.empty() ? std::string("empty path") : refused));
  std::filesystem::path root = Resources::assetRoot();
  std::string full = root.empty() ? resourcePath : (root / resourcePath).generic_string();
  return LoadSprite(full, resourcePath);
}

// Names are not forced to be unique; the first match in file order wins. The pointer refers into
// sequences and lasts only while that vector is unchanged.
const ClipSequence* ClipAsset::FindSequence(std::string_view sequenceName) const {
  for (const ClipSequence& s : sequences)
    if (s.name == sequenceName) return &s;
  return nullptr;
}

// Returns a view, not a copy, so the asset must outlive it. An index outside the clip gives an
// empty span.
std::span<const ClipPlacement> ClipAsset::Frame(int f) const {
  if (f < 0 || f >= static_cast<int>(frames.size())) return {};
  return frames[static_cast<size_t>(f)];
}

// Faults that leave no usable clip throw; smaller ones warn and the rest still loads. The order
// matters: the frame count sizes the lists, parts must be indexed before placements name them, and
// bounds need both placements and sprites.
std::shared_ptr<ClipAsset> ParseClip(const json::Json& doc, const std::string& source, const SpriteResolver& sprites) {
  if (!doc.is_object()) throw ResourceError(source, "a clip must be a JSON object");
  json::SourceScope scope(source);
  auto clip = std::make_shared<ClipAsset>();
  clip->path = source;
  clip->name = anim_detail::LastSegment(source);

  float rate = 24;
  if (anim_detail::ReadFinite(doc, "frameRate", rate)) {
    if (rate > 0) clip->frameRate = rate;
    else Warn(source, "\"frameRate\" must be positive; using 24");
  }

  const json::Json* layers = json::detail::Member(doc, "layers");
  const json::Json* frames = json::detail::Member(doc, "frames");
  if (layers && !layers->is_array()) {
    Warn(source, "\"layers\" must be an array; ignored");
    layers = nullptr;
  }
  if (frames && !frames->is_array()) {
    Warn(source, "\"frames\" must be an array; ignored");
    frames = nullptr;
  }
  if (layers && frames) {
    Warn(source, "a clip gives \"layers\" or \"frames\", not both; using \"frames\"");
    layers = nullptr;
  }

  int count = 0;
  if (json::Read(doc, "frameCount", count)) {
    if (count < 1) throw ResourceError(source, "\"frameCount\" must be at least 1, found " + std::to_string(count));
  } else if (frames) {
    // Stops one above the limit, so an oversized list fits in an int and still fails the check
    // below.
    count = static_cast<int>(std::min<size_t>(frames->size(), kMaxFrames + 1));
  } else if (layers) {
    // Frames count from 0, so a highest key at 23 means 24 frames.
    count = MaxLayerFrame(*layers) + 1;
  }
  if (count < 1)
    throw ResourceError(source, "the clip has no frames (give \"frameCount\" and \"layers\" or \"frames\")");
  if (count > kMaxFrames)
    throw ResourceError(
        source, "\"frameCount\" " + std::to_string(count) + " is more than " + std::to_string(kMaxFrames) + " frames");
  clip->frameCount = count;
  clip->frames.resize(static_cast<size_t>(count));

  // Parts: name -> sprite. Sorted by name so part indices do not depend on
  // the JSON library's member order.
  std::map<std::string, std::string, std::less<>> partPaths;
  json::Read(doc, "parts", partPaths);
  std::map<std::string, int, std::less<>> partIndex;
  for (const auto& entry : partPaths) {
    // Named, not structured bindings: the lambda below captures them.
    const std::string& name = entry.first;
    const std::string& path = entry.second;
    ClipPart part;
    part.name = name;
    part.spritePath = path;
    // The clip still plays, without this part: a missing eye is better than
    // a missing animal.
    if (!Contain("resolving the sprite of part \"" + name + "\"", source, [&] {
          part.sprite = sprites ? sprites(path) : ResolveSprite(path);
          // Turns a null result into an exception, so it is handled like a failed load.
          if (!part.sprite) throw ResourceError(path, "no sprite");
        }))
      part.sprite = nullptr;
    // Taken before the push, so it is the index the part is about to get. A part whose sprite
    // failed is added too, so placements naming it stay valid.
    partIndex.emplace(name, static_cast<int>(clip->parts.size()));
    clip->parts.push_back(std::move(part));
  }

  if (layers) ExpandLayers(*layers, source, partIndex, *clip);
  else if (frames) ReadFrames(*frames, source, partIndex, *clip);
  else Warn(source, "the clip has neither \"layers\" nor \"frames\"; every frame is empty");

  // Sorted by ascending order; the stable sort leaves equal orders in file order. If layer 0 of
  // three asks for order 5, the result is 1, 2, 0.
  for (auto& frame : clip->frames)
    std::stable_sort(frame.begin(), frame.end(),
                     [](const ClipPlacement& a, const ClipPlacement& b) { return a.order < b.order; });
  clip->frameBounds.reserve(clip->frames.size());
  // One entry per frame, at the same index as in frames.
  for (auto& frame : clip->frames) clip->frameBounds.push_back(FrameBounds(*clip, frame));

  json::ReadEach(doc, "sequences", clip->sequences, [](const json::Json& o, ClipSequence& s) {
    json::Read(o, "name", s.name);
    json::Read(o, "from", s.from);
    json::Read(o, "to", s.to);
  });
  std::erase_if(clip->sequences, [&](ClipSequence& s) {
    if (s.name.empty()) {
      Warn(source, "a sequence without a name is ignored");
      return true;
    }
    // Tested before clamping, which could hide a reversed range: 40 to 30 in a 24-frame clip would
    // become 23 to 23.
    if (s.from > s.to) {
      Warn(source, "sequence \"" + s.name + "\" runs from " + std::to_string(s.from) + " to " + std::to_string(s.to) +
                       " (backwards); ignored (play it with the backward play mode instead)");
      return true;
    }
    // In a 24-frame clip, 5 to 40 becomes 5 to 23. A range wholly past the end shrinks to the last
    // frame.
    int from = std::clamp(s.from, 0, count - 1), to = std::clamp(s.to, 0, count - 1);
    if (from != s.from || to != s.to)
      Warn(source, "sequence \"" + s.name + "\" reaches outside frames 0.." + std::to_string(count - 1) + "; clamped");
    s.from = from;
    s.to = to;
    return false;
  });
  return clip;
}

std::shared_ptr<ClipAsset> LoadClipFile(const std::string& fullPath, const std::string& resourcePath,
                                        const SpriteResolver& sprites) {
  std::string file = fullPath + ".clip.json";
  json::Json doc = json::LoadFileOrThrow(file);
  // Parsing uses the file name so that messages point at the real file; path and name are then
  // replaced by the resource's own.
  auto clip = ParseClip(doc, file, sprites);
  clip->path = resourcePath.empty() ? file : resourcePath;
  clip->name = anim_detail::LastSegment(clip->path);
  return clip;
}

std::shared_ptr<ClipAsset> LoadClip(const std::string& resourcePath) {
  // Callable before the app installed the module (tools, early start-up).
  if (!Resources::HasLoader<ClipAsset>()) RegisterAnimationLoaders();
  return Resources::Load<ClipAsset>(resourcePath);
}

}  // namespace eng

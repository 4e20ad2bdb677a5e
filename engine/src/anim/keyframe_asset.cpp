// ".anim.json" -> KeyframeAsset.
#include "eng/anim/keyframe_asset.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "anim/asset_util.h"
#include "eng/anim/anim.h"
#include "eng/core/error.h"
#include "eng/scene/resources.h"

namespace eng {

namespace {

using anim_detail::Warn;

// Names must match exactly. An absent or misspelled property gives nullopt, on which the caller
// warns and drops that curve.
std::optional<KeyframeProperty> PropertyFromName(std::string_view name) {
  if (name == "x") return KeyframeProperty::X;
  if (name == "y") return KeyframeProperty::Y;
  if (name == "rot") return KeyframeProperty::Rot;
  if (name == "sx") return KeyframeProperty::ScaleX;
  if (name == "sy") return KeyframeProperty::ScaleY;
  if (name == "alpha") return KeyframeProperty::Alpha;
  return std::nullopt;
}

}  // namespace

// Throws only for a document that is not an object, as far as its own checks go; a bad curve, key
// or event is dropped with a warning and the rest still loads. The result keeps keys and events
// sorted by time, which playback relies on.
std::shared_ptr<KeyframeAsset> ParseKeyframes(const json::Json& doc, const std::string& source) {
  if (!doc.is_object()) throw ResourceError(source, "a keyframe animation must be a JSON object");
  json::SourceScope scope(source);
  auto anim = std::make_shared<KeyframeAsset>();
  anim->path = source;
  anim->name = anim_detail::LastSegment(source);
  json::Read(doc, "loop", anim->loop);

  // Latest time of any kept key or event, used as the length when the file gives none.
  float last = 0;
  if (const json::Json* curves = json::detail::Member(doc, "curves")) {
    if (!curves->is_array()) {
      Warn(source, "\"curves\" must be an array; ignored");
    } else {
      json::detail::KeyScope curvesScope("curves");
      for (size_t i = 0; i < curves->size(); ++i) {
        const json::Json& c = (*curves)[i];
        json::detail::KeyScope index(i);
        std::string where = "curves[" + std::to_string(i) + "]";
        if (!c.is_object()) {
          Warn(source, where + " is not an object; skipped");
          continue;
        }
        KeyframeCurve curve;
        json::Read(c, "path", curve.path);
        std::string prop;
        json::Read(c, "property", prop);
        auto p = PropertyFromName(prop);
        if (!p) {
          Warn(source, where + ": unknown property \"" + prop + "\" (x, y, rot, sx, sy, alpha); skipped");
          continue;
        }
        curve.property = *p;
        const json::Json* keys = json::detail::Member(c, "keys");
        if (!keys || !keys->is_array()) {
          Warn(source, where + " has no \"keys\" array; skipped");
          continue;
        }
        for (size_t k = 0; k < keys->size(); ++k) {
          const json::Json& key = (*keys)[k];
          if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number()) {
            Warn(source, where + ".keys[" + std::to_string(k) + "] must be [time, value]; skipped");
            continue;
          }
          double t = key[0].get<double>(), v = key[1].get<double>();
          // Checked as double before narrowing. The limit of 1e30 is far below float's maximum of
          // about 3.4e38, so values and the differences between them stay finite.
          if (!std::isfinite(t) || !std::isfinite(v) || t < 0 || std::fabs(v) > 1e30) {
            Warn(source, where + ".keys[" + std::to_string(k) + "] is out of range; skipped");
            continue;
          }
          curve.keys.push_back({static_cast<float>(t), static_cast<float>(v)});
        }
        // Past this point a curve has at least one key, which the back() call below needs.
        if (curve.keys.empty()) {
          Warn(source, where + " has no usable keys; skipped");
          continue;
        }
        // Stable, so keys that share a time keep file order and can form a step: [0,0], [1,0],
        // [1,5], [2,5] gives 0 up to time 1 and 5 from there on.
        std::stable_sort(curve.keys.begin(), curve.keys.end(),
                         [](const CurveKey& a, const CurveKey& b) { return a.t < b.t; });
        last = std::max(last, curve.keys.back().t);
        anim->curves.push_back(std::move(curve));
      }
    }
  }

  json::ReadEach(doc, "events", anim->events, [](const json::Json& o, KeyframeEvent& e) {
    // Starts out negative so that an event without a usable time is caught by the filter below.
    e.t = -1;
    anim_detail::ReadFinite(o, "t", e.t);
    json::Read(o, "name", e.name);
  });
  std::erase_if(anim->events, [&](const KeyframeEvent& e) {
    if (e.t < 0 || e.name.empty()) {
      Warn(source, "an event needs a time \"t\" >= 0 and a \"name\"; skipped");
      return true;
    }
    return false;
  });
  // FireDue stops at the first event that is not due yet, so an unsorted list would hold back
  // later entries. Events at the same time fire in file order.
  std::stable_sort(anim->events.begin(), anim->events.end(),
                   [](const KeyframeEvent& a, const KeyframeEvent& b) { return a.t < b.t; });
  // An event can lengthen the animation: with the last key at 1 s and an event at 1.5 s, the
  // default duration is 1.5 s.
  for (const auto& e : anim->events) last = std::max(last, e.t);

  anim->duration = last;
  float duration = 0;
  if (anim_detail::ReadFinite(doc, "duration", duration)) {
    // An explicit duration wins even when it is shorter than the curves, and 0 is accepted; such
    // an animation ends once and does not loop.
    if (duration >= 0) anim->duration = duration;
    else Warn(source, "\"duration\" must be >= 0; using the last key's time");
  }
  for (const auto& e : anim->events)
    if (e.t > anim->duration)
      Warn(source, "event \"" + e.name + "\" at " + std::to_string(e.t) + " s comes after the end (" +
                       std::to_string(anim->duration) + " s) and never fires");
  return anim;
}

// Takes the path without its extension. Parsing runs under the file name so that warnings point at
// the file; path and name are then switched to the resource path when there is one.
std::shared_ptr<KeyframeAsset> LoadKeyframesFile(const std::string& fullPath, const std::string& resourcePath) {
  std::string file = fullPath + ".anim.json";
  json::Json doc = json::LoadFileOrThrow(file);
  auto anim = ParseKeyframes(doc, file);
  anim->path = resourcePath.empty() ? file : resourcePath;
  anim->name = anim_detail::LastSegment(anim->path);
  return anim;
}

std::shared_ptr<KeyframeAsset> LoadKeyframes(const std::string& resourcePath) {
  // Callable before the app installed the module (tools, early start-up).
  if (!Resources::HasLoader<KeyframeAsset>()) RegisterAnimationLoaders();
  return Resources::Load<KeyframeAsset>(resourcePath);
}

}  // namespace eng

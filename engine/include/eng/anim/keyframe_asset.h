#pragma once
// KeyframeAsset: curves over time for an object and its named children
// (`x`, `y`, `rot`, `sx`, `sy`, `alpha`), plus named events at chosen times,
// loaded from an ".anim.json" (docs/content/formats.md). Curves are linear
// between keys and hold their end values outside them.
//
// Not a player (KeyframeAnimation is). Immutable once loaded and shared by
// every component that plays it. Loading runs on the main thread.
#include <memory>
#include <string>
#include <vector>

#include "eng/anim/curve.h"
#include "eng/data/json.h"

namespace eng {

enum class KeyframeProperty : uint8_t { X, Y, Rot, ScaleX, ScaleY, Alpha };

struct KeyframeCurve {
  std::string path;  // "" = the animated object; "Star" or "Body/Eye" = a descendant
  KeyframeProperty property = KeyframeProperty::X;
  std::vector<CurveKey> keys;  // sorted by time
};

struct KeyframeEvent {
  float t = 0;
  std::string name;
};

struct KeyframeAsset {
  std::string path;
  std::string name;
  float duration = 0;  // seconds; the last key's or event's time when not given
  bool loop = false;
  std::vector<KeyframeCurve> curves;
  std::vector<KeyframeEvent> events;  // sorted by time, ties in file order
};

// Builds an animation from a parsed document; `source` names the file in
// errors. Not an object throws ResourceError; bad curves and events warn and
// are dropped.
std::shared_ptr<KeyframeAsset> ParseKeyframes(const json::Json& doc, const std::string& source);
// Reads "<fullPath>.anim.json" (the Resources loader signature).
std::shared_ptr<KeyframeAsset> LoadKeyframesFile(const std::string& fullPath, const std::string& resourcePath);
// The cached animation at a resource path; throws ResourceError.
std::shared_ptr<KeyframeAsset> LoadKeyframes(const std::string& resourcePath);

}  // namespace eng

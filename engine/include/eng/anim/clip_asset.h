#pragma once
// ClipAsset: a frame-based cut-out animation, loaded from a ".clip.json"
// (docs/content/formats.md) into plain per-frame placement lists. Both
// authoring forms (`layers` with eased keys, explicit `frames`) end up as the
// same data: for every frame, the parts to draw, each with its local
// transform and alpha, in draw order.
//
// Not a player: VectorClip shows a frame of it and VectorClipController
// moves through the frames. Immutable once loaded and shared between every
// clip that shows it (std::shared_ptr, cached by Resources). Loading runs on
// the main thread (it resolves part sprites through Resources).
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "eng/core/math.h"
#include "eng/data/json.h"
#include "eng/render/draw_list.h"
#include "eng/render/sprite.h"

namespace eng {

// Finds the sprite at a resource path; throws ResourceError when there is none.
using SpriteResolver = std::function<std::shared_ptr<Sprite>(const std::string& resourcePath)>;
// The default resolver: Resources::Load<Sprite>, or the PNG under the asset
// root when no sprite loader is registered.
std::shared_ptr<Sprite> ResolveSprite(const std::string& resourcePath);

struct ClipPart {
  std::string name;                // key in the clip's "parts"
  std::string spritePath;          // resource path of the baked sprite
  std::shared_ptr<Sprite> sprite;  // nullptr when the sprite could not be loaded (logged)
};

// One part placed on one frame. Units are world units, rot in degrees
// counter-clockwise; (0, 0) is the clip's origin, which sits on the object.
struct ClipPlacement {
  int part = -1;  // index into ClipAsset::parts
  float x = 0, y = 0, rot = 0, sx = 1, sy = 1, alpha = 1;
  int order = 0;
  Affine2 local;  // translate * rotate * scale of the values above
};

// A named inclusive frame range.
struct ClipSequence {
  std::string name;
  int from = 0, to = 0;
};

struct ClipAsset {
  std::string path;  // resource path, or the file name when loaded by file
  std::string name;  // last segment of the path ("idle")
  float frameRate = 24;
  int frameCount = 1;
  std::vector<ClipPart> parts;
  // frames[f]: the placements of frame f, sorted by order (ties keep layer order).
  std::vector<std::vector<ClipPlacement>> frames;
  // Local box of each frame's drawn parts (empty rect when nothing is drawn).
  std::vector<Rect> frameBounds;
  std::vector<ClipSequence> sequences;

  // The first sequence with that name, or nullptr.
  const ClipSequence* FindSequence(std::string_view sequenceName) const;
  // Frame f's placements; empty outside [0, frameCount).
  std::span<const ClipPlacement> Frame(int f) const;
};

// Builds a clip from a parsed document. `source` names the file in errors
// and warnings. Structural errors (not an object, no frames) throw
// ResourceError naming `source`; a part whose sprite cannot be resolved is
// logged as an error and left out of the drawing; bad fields warn and keep
// their defaults. An empty resolver means ResolveSprite.
std::shared_ptr<ClipAsset> ParseClip(const json::Json& doc, const std::string& source,
                                     const SpriteResolver& sprites = {});
// Reads "<fullPath>.clip.json" (the Resources loader signature). A missing or
// corrupt file throws ResourceError naming the file.
std::shared_ptr<ClipAsset> LoadClipFile(const std::string& fullPath, const std::string& resourcePath,
                                        const SpriteResolver& sprites = {});
// The cached clip at a resource path ("Clips/Animals/Whale/idle"); throws
// ResourceError (see Resources::Load). Registers the module's loaders first
// if nobody has.
std::shared_ptr<ClipAsset> LoadClip(const std::string& resourcePath);

}  // namespace eng

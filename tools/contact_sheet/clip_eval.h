#pragma once
// Reads vector clips (.clip.json) and sprite sidecars (.sprite.json) as the
// game's loader reads them, and evaluates a clip's placements at a frame.
// A tool-side reader for previews and content checks, not the engine's clip
// player. Plain data and pure functions; no SDL, no threads.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace nautilo::sheet {

// One part drawn in one frame. Units are world units, rot degrees CCW.
struct Placement {
  std::string part;  // resource path of the sprite
  double x = 0, y = 0, rot = 0, sx = 1, sy = 1, alpha = 1;
  int order = 0;
};

struct Sequence {
  std::string name;
  int from = 0, to = 0;
};

struct Clip {
  double frameRate = 24;
  int frameCount = 0;
  std::map<std::string, std::string> parts;    // part name -> resource path
  std::vector<std::vector<Placement>> frames;  // per frame, in draw order
  std::vector<Sequence> sequences;
};

struct SpriteMeta {
  double pivotX = 0.5, pivotY = 0.5;  // normalised, (0,0) = bottom-left
  double pixelsPerUnit = 128;
  int rect[4] = {0, 0, 0, 0};  // x, y, w, h; w == 0: the whole image
};

// The message names the clip and what is wrong in it.
class ContentError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Easing by name ("linear", "step", "inSine", ... "outBack"); t in 0..1.
// Throws ContentError for an unknown name.
double Ease(const std::string& name, double t);

Clip ParseClip(const std::string& jsonText, const std::string& sourceName);
Clip LoadClip(const std::filesystem::path& path);

// `defaultPpu`: 128 for world art, 100 for UI art.
SpriteMeta ParseSpriteMeta(const std::string& jsonText, const std::string& sourceName, double defaultPpu);
// The sidecar next to `pngPath`, or the defaults when there is none.
SpriteMeta LoadSpriteMeta(const std::filesystem::path& pngPath, double defaultPpu);

}  // namespace nautilo::sheet

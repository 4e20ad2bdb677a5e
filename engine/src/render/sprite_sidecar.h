#pragma once
// The optional "<path>.sprite.json" beside a sprite's PNG: pivot,
// pixelsPerUnit, rect. Private to the render module (and its fuzz harness).
#include <string>
#include <vector>

#include "eng/data/json.h"

namespace eng {

struct SpriteSidecar {
  std::vector<float> pivot;
  float pixelsPerUnit = 128.0f;
  std::vector<float> rect;
};

// A document that is not an object throws ResourceError naming `source`; a
// field of the wrong type warns and keeps its default.
SpriteSidecar ParseSpriteSidecar(const json::Json& doc, const std::string& source);

}  // namespace eng

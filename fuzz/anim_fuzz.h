#pragma once
// Shared by the clip, skeleton and keyframe harnesses: the document goes
// through the same JSON reader the loaders use, and sprites resolve to one
// small image so parts and attachments are built as in the game.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "eng/anim/clip_asset.h"
#include "eng/core/error.h"
#include "eng/data/json.h"
#include "fuzz_input.h"

namespace fuzz {

eng::SpriteResolver FakeSprites();

// Parses the input as JSON and hands it to `parse`; ResourceError (a
// malformed file, a document the asset refuses) is the documented refusal.
inline void ParseAsset(const std::uint8_t* data, std::size_t size, const std::string& source,
                       const std::function<void(const eng::json::Json&, const std::string&)>& parse) {
  try {
    parse(eng::json::ParseOrThrow(Text(data, size), source), source);
  } catch (const eng::ResourceError&) {}
}

}  // namespace fuzz

#include "anim_fuzz.h"

#include "eng/render/sprite.h"
#include "eng/render/texture.h"

namespace fuzz {

eng::SpriteResolver FakeSprites() {
  static const std::shared_ptr<eng::Sprite> sprite = eng::Sprite::Create(eng::Texture::Solid(4, 4, {1, 1, 1, 1}));
  // An empty path resolves to nothing, as a missing sprite does in the game.
  return [](const std::string& path) { return path.empty() ? nullptr : sprite; };
}

}  // namespace fuzz

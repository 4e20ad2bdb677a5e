/*
 * Registers the loaders that let Resources produce sprites, textures and fonts from files. Sprites
 * and textures both use .png and are told apart by the requested type.
 */
#include "eng/render/render_resources.h"

#include "eng/core/error.h"
#include "eng/render/sprite.h"
#include "eng/render/texture.h"
#include "eng/scene/resources.h"
#include "eng/ui/font.h"

namespace eng {

void RegisterRenderResources() {
  Resources::RegisterLoader<Sprite>(
      {".png"}, [](const std::string& full, const std::string& path) { return LoadSprite(full, path); });
  Resources::RegisterLoader<Texture>({".png"}, [](const std::string& full, const std::string& path) {
    std::shared_ptr<Texture> t = Texture::Load(full + ".png");
    // A failed load becomes an exception naming the resource path and the file, so a null texture
    // is never returned.
    if (!t) throw ResourceError(path, "texture " + full + ".png cannot be read");
    return t;
  });
  Resources::RegisterLoader<Font>(
      {".ttf"}, [](const std::string& full, const std::string&) { return Font::Load(full + ".ttf"); });
}

}  // namespace eng

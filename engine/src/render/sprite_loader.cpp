// Turns "<path>.png" plus the optional "<path>.sprite.json" into a Sprite.
#include <filesystem>

#include "eng/core/error.h"
#include "eng/core/log.h"
#include "eng/data/json.h"
#include "eng/render/sprite.h"
#include "render/sprite_sidecar.h"

namespace eng {

namespace {
// Density levels the art bake writes next to a world sprite, as
// "<path>@<scale>x.png" (ART_LEVEL_SCALES in assets/art.cmake): 108 and 72
// px per unit of 128-px art, for 1080- and 720-line screens.
constexpr const char* kTextureLevelScales[] = {"0.84375", "0.5625"};

SpriteSidecar ReadSidecar(const std::filesystem::path& file) {
  return ParseSpriteSidecar(json::LoadFileOrThrow(file), file.string());
}
}  // namespace

SpriteSidecar ParseSpriteSidecar(const json::Json& doc, const std::string& source) {
  SpriteSidecar out;
  if (!doc.is_object()) throw ResourceError(source, "a sprite sidecar must be a JSON object");
  json::SourceScope scope(source);
  json::Read(doc, "pivot", out.pivot);
  json::Read(doc, "pixelsPerUnit", out.pixelsPerUnit);
  json::Read(doc, "rect", out.rect);
  return out;
}

std::shared_ptr<Sprite> LoadSprite(const std::string& fullPath, const std::string& resourcePath) {
  std::string png = fullPath + ".png";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(png, ec))
    throw ResourceError(resourcePath, "sprite image " + png + " does not exist");
  // With levels baked, the full-size picture is often never drawn: open it
  // (header only) and let the first draw that needs it decode it.
  std::vector<std::string> levels;
  for (const char* scale : kTextureLevelScales) {
    std::string level = fullPath + "@" + scale + "x.png";
    if (std::filesystem::is_regular_file(level, ec)) levels.push_back(std::move(level));
  }
  std::shared_ptr<Texture> tex = levels.empty() ? Texture::Load(png) : Texture::Open(png);
  if (!tex) throw ResourceError(resourcePath, "sprite image " + png + " cannot be decoded");
  for (const std::string& level : levels) {
    std::shared_ptr<Texture> t = Texture::Open(level);
    if (!t) throw ResourceError(resourcePath, "sprite image " + level + " cannot be decoded");
    tex->AddLevel(std::move(t));
  }

  Vec2 pivot{0.5f, 0.5f};
  float ppu = 128.0f;
  Rect rect{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
  std::filesystem::path sidecar = fullPath + ".sprite.json";
  if (std::filesystem::is_regular_file(sidecar, ec)) {
    SpriteSidecar sc = ReadSidecar(sidecar);
    if (sc.pivot.size() == 2) pivot = {sc.pivot[0], sc.pivot[1]};
    else if (!sc.pivot.empty()) Log::Warning(sidecar.string() + ": \"pivot\" needs two numbers; using the centre");
    if (sc.pixelsPerUnit > 0) ppu = sc.pixelsPerUnit;
    else Log::Warning(sidecar.string() + ": \"pixelsPerUnit\" must be positive; using 128");
    if (sc.rect.size() == 4) rect = {sc.rect[0], sc.rect[1], sc.rect[2], sc.rect[3]};
    else if (!sc.rect.empty()) Log::Warning(sidecar.string() + ": \"rect\" needs four numbers; using the whole image");
  }
  return Sprite::Create(std::move(tex), rect, pivot, ppu, resourcePath);
}

}  // namespace eng

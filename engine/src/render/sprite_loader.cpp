// Turns "<path>.png" plus the optional "<path>.sprite.json" into a Sprite.
#include <filesystem>

#include "eng/core/error.h"
#include "eng/core/log.h"
#include "eng/data/json.h"
#include "eng/render/sprite.h"

namespace eng {

namespace {
struct SpriteSidecar {
  std::vector<float> pivot;
  float pixelsPerUnit = 128.0f;
  std::vector<float> rect;
};

SpriteSidecar ReadSidecar(const std::filesystem::path& file) {
  SpriteSidecar out;
  json::Json doc = json::LoadFileOrThrow(file);
  if (!doc.is_object()) throw ResourceError(file.string(), "a sprite sidecar must be a JSON object");
  json::SourceScope scope(file.string());
  json::Read(doc, "pivot", out.pivot);
  json::Read(doc, "pixelsPerUnit", out.pixelsPerUnit);
  json::Read(doc, "rect", out.rect);
  return out;
}
}  // namespace

std::shared_ptr<Sprite> LoadSprite(const std::string& fullPath, const std::string& resourcePath) {
  std::string png = fullPath + ".png";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(png, ec))
    throw ResourceError(resourcePath, "sprite image " + png + " does not exist");
  std::shared_ptr<Texture> tex = Texture::Load(png);
  if (!tex) throw ResourceError(resourcePath, "sprite image " + png + " cannot be decoded");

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

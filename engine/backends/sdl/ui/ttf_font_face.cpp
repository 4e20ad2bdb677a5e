// SDL_ttf behind FontFace. Only the UTF-8 entry points are used; callers hand
// in sanitised text, so SDL_ttf never sees ill-formed sequences.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "eng/core/log.h"
#include "ui/font_face.h"

namespace eng::ui_detail {

namespace {

// Initialises SDL_ttf on first need. TTF_Init counts its calls, so testing TTF_WasInit first keeps
// this at one, which the single TTF_Quit in ~Cache balances. A failure is not remembered: the next
// call tries again.
bool EnsureTtf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
    return false;
  }
  return true;
}

class TtfFace final : public FontFace {
public:
  explicit TtfFace(TTF_Font* font) : font_(font) {}
  ~TtfFace() override {
    // A font may not be closed once SDL_ttf has shut down, hence the test.
    if (TTF_WasInit()) TTF_CloseFont(font_);
  }
  TtfFace(const TtfFace&) = delete;
  TtfFace& operator=(const TtfFace&) = delete;

  int height() const override { return TTF_FontHeight(font_); }
  int ascent() const override { return TTF_FontAscent(font_); }
  int lineSkip() const override { return TTF_FontLineSkip(font_); }
  bool HasGlyph(char32_t cp) const override { return TTF_GlyphIsProvided32(font_, static_cast<Uint32>(cp)) != 0; }

  int Measure(std::string_view utf8) const override {
    if (utf8.empty()) return 0;
    // SDL_ttf wants a terminated C string, which a string_view does not promise.
    const std::string s(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font_, s.c_str(), &w, &h) != 0) return 0;
    return w;
  }

  bool Render(std::string_view utf8, uint8_t r, uint8_t g, uint8_t b, Bitmap& out) const override {
    if (utf8.empty()) return false;
    const std::string s(utf8);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font_, s.c_str(), SDL_Color{r, g, b, 255});
    if (!surf) return false;
    // RGBA32 means the bytes R, G, B, A in memory on either endianness, which is the layout
    // `out.rgba` takes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surf);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Copied row by row because the surface's pitch may exceed width * 4, while `out` is packed:
    // at width 3, row 2 starts at byte 24 there but at 2 * pitch in the source.
    for (int y = 0; y < out.height; ++y)
      std::copy_n(src + static_cast<size_t>(y) * rgba->pitch, static_cast<size_t>(out.width) * 4,
                  out.rgba.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * out.width * 4));
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out.width > 0 && out.height > 0;
  }

private:
  TTF_Font* font_;
};

struct Cache {
  std::map<std::tuple<std::string, int, int>, std::unique_ptr<TtfFace>> faces;
  // Paths already reported as unopenable. This only limits logging; Get still retries the open.
  std::set<std::string> failed;
  ~Cache() {
    // Members are destroyed after this body, so the fonts must be closed here, before TTF_Quit.
    faces.clear();
    if (TTF_WasInit()) TTF_Quit();
  }
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

// The cache owns the returned face and never evicts it, so callers must not delete it. Null means
// SDL_ttf or the font failed to start or open.
FontFace* FontFace::Get(const std::string& path, int pixelSize, bool bold, bool italic) {
  // Clamped before the key is built, so sizes 0 and -3 share the entry for 1.
  if (pixelSize < 1) pixelSize = 1;
  const int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
  Cache& cache = TheCache();
  auto key = std::make_tuple(path, pixelSize, style);
  if (auto it = cache.faces.find(key); it != cache.faces.end()) return it->second.get();
  if (!EnsureTtf()) return nullptr;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    if (cache.failed.insert(path).second) Log::Error("font \"" + path + "\" could not be opened: " + TTF_GetError());
    return nullptr;
  }
  // Style is state of the TTF_Font itself, so each style needs its own opened font and is part of
  // the key.
  TTF_SetFontStyle(font, style);
  TTF_SetFontKerning(font, 1);
  auto face = std::make_unique<TtfFace>(font);
  FontFace* raw = face.get();
  cache.faces.emplace(std::move(key), std::move(face));
  return raw;
}

// Opens the font at an arbitrary valid size and closes it again, caching nothing; `error` is
// written only on failure.
bool FontFace::Probe(const std::string& path, std::string& error) {
  if (!EnsureTtf()) {
    error = TTF_GetError();
    return false;
  }
  TTF_Font* font = TTF_OpenFont(path.c_str(), 16);
  if (!font) {
    error = TTF_GetError();
    return false;
  }
  TTF_CloseFont(font);
  return true;
}

}  // namespace eng::ui_detail

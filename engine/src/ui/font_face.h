#pragma once
// Private: one font file at one pixel size and style, as the text label
// needs it (metrics, measuring, rasterising). Implemented by the SDL_ttf
// backend; everything passes UTF-8 that utf8::Sanitize has made well-formed.
// Faces are cached for the run and owned by the cache. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::ui_detail {

// Straight-alpha RGBA8 pixels, top row first.
struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

class FontFace {
public:
  virtual ~FontFace() = default;
  // nullptr (with an error log naming the path, once) when the file cannot be opened.
  static FontFace* Get(const std::string& path, int pixelSize, bool bold, bool italic);
  // Whether the file opens at all; `error` says why not.
  static bool Probe(const std::string& path, std::string& error);

  virtual int height() const = 0;  // ascent + descent
  virtual int ascent() const = 0;
  virtual int lineSkip() const = 0;  // baseline to baseline
  virtual bool HasGlyph(char32_t cp) const = 0;
  // Advance width of the text in pixels.
  virtual int Measure(std::string_view utf8) const = 0;
  // The text in the colour (r, g, b), coverage in alpha. False for text with
  // nothing to draw.
  virtual bool Render(std::string_view utf8, uint8_t r, uint8_t g, uint8_t b, Bitmap& out) const = 0;
};

}  // namespace eng::ui_detail

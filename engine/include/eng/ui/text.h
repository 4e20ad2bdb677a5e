#pragma once
// Text: a label. UTF-8 text in one font at one size, coloured, aligned to
// one of nine anchors of its rect, wrapped at the rect's width (or not),
// with "\n" line breaks and rich-text colour, bold and italic tags (see
// rich_text.h). Ill-formed UTF-8 shows U+FFFD; control characters other than
// "\n" are dropped.
//
// The label is rasterised into one texture at the screen's pixel size
// (font size x canvas scale factor) and kept until something that changes
// its pixels changes: text, font, size, style, colour (red/green/blue),
// alignment, spacing, wrap width or canvas scale. Alpha changes (fades) only
// change the vertex colour, so fading a label costs nothing per frame. Tag
// colours keep their own colour but fade with the label's alpha.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "eng/scene/settings.h"
#include "eng/ui/font.h"
#include "eng/ui/graphic.h"
#include "eng/ui/text_layout.h"

namespace eng {

class Texture;

enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
enum class HorizontalWrapMode : uint8_t { Wrap, Overflow };
// Truncate drops whole lines that do not fit the rect's height.
enum class VerticalWrapMode : uint8_t { Truncate, Overflow };
enum class FontStyle : uint8_t { Normal, Bold, Italic, BoldAndItalic };

// What an instance of a template inherits (eng/scene/settings.h).
struct TextSettings {
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  float lineSpacing = 1;
  bool supportRichText = true;

protected:
  std::string text_;
  std::shared_ptr<Font> font_;
  int fontSize_ = 14;
};

class Text : public WithSettings<Graphic, TextSettings> {
public:
  Text();
  ~Text() override;

  const std::string& text() const { return text_; }
  void set_text(std::string t) { text_ = std::move(t); }
  const std::shared_ptr<Font>& font() const { return font_; }
  void set_font(std::shared_ptr<Font> f) { font_ = std::move(f); }
  // In canvas units (reference pixels); values below 1 count as 1.
  int fontSize() const { return fontSize_; }
  void set_fontSize(int size) { fontSize_ = size < 1 ? 1 : size; }

  // Width of the widest line without wrapping, in canvas units.
  float preferredWidth() const;
  // Height of the lines wrapped at the rect's width (when wrapping), in canvas units.
  float preferredHeight() const;

  // Lays out and rasterises now if anything changed (drawing does this by
  // itself). False when there is nothing to draw (no font, empty text).
  bool Rebuild();
  // The rasterised label: straight-alpha RGBA8 kept on the CPU; nullptr
  // before the first build or when there is nothing to draw.
  const Texture* texture() const;
  // Lines of the last build, in raster pixels.
  const std::vector<TextLine>& lines() const;
  // Screen pixels per canvas unit used by the last build.
  float rasterScale() const;
  // How many times the label was rasterised (for cache checks).
  int rasterCount() const;

  void DrawGraphic(UiDrawContext& ctx) override;

private:
  struct Built;
  float CurrentPixelScale() const;
  bool EnsureBuilt(float pixelScale);

  std::unique_ptr<Built> built_;
};

}  // namespace eng

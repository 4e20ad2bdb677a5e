/*
 * Lays out a string, rasterises it into one texture and draws that texture as a quad. DrawGraphic
 * and Rebuild call EnsureBuilt, which compares the inputs with those kept in Built and repeats the
 * work only when one differs. DoLayout parses the runs and breaks the lines; each segment is then
 * rendered and blended into one bitmap. Layout works in pixels, that is local units times the
 * scale, and sizes are divided by the scale on the way back. The preferred sizes run DoLayout
 * alone and leave the cached texture as it is.
 */
#include "eng/ui/text.h"

#include <algorithm>
#include <cmath>

#include "eng/core/log.h"
#include "eng/render/texture.h"
#include "eng/scene/game_object.h"
#include "eng/ui/canvas.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/utf8.h"
#include "ui/font_face.h"

namespace eng {

using ui_detail::Bitmap;
using ui_detail::FontFace;

namespace {

constexpr int kMaxTextureSide = 8192;

// Clamping first keeps the result within 0..255; 0.5 gives 127.5, which rounds to 128.
uint8_t To8(float v) { return static_cast<uint8_t>(std::lround(mathf::Clamp01(v) * 255.0f)); }

// The text and font pointers are borrowed and must stay valid during the DoLayout call.
struct LayoutInput {
  const std::string* text;
  const Font* font;
  int pixelSize;
  FontStyle style;
  bool rich;
  float lineSpacing;
  float wrapPx;       // <= 0: no wrapping
  float maxHeightPx;  // < 0: no truncation
};

// Segments in lines name their run by its index in runs, so the two belong together.
struct LayoutResult {
  std::vector<TextRun> runs;
  std::vector<TextLine> lines;
  int step = 0;    // baseline to baseline
  int height = 0;  // one line
  int ascent = 0;
};

FontFace* FaceFor(const LayoutInput& in, const TextRun& run) {
  // Run flags and label style are combined with "or": markup can add bold or italic to a styled
  // label but cannot take it away.
  const bool bold = run.bold || in.style == FontStyle::Bold || in.style == FontStyle::BoldAndItalic;
  const bool italic = run.italic || in.style == FontStyle::Italic || in.style == FontStyle::BoldAndItalic;
  return FontFace::Get(in.font->path(), in.pixelSize, bold, italic);
}

bool DoLayout(const LayoutInput& in, LayoutResult& out) {
  // False means there is nothing to show: no font, no text, no base face, or no line that is left
  // after truncation.
  if (!in.font || in.text->empty()) return false;
  // A default run gives the face of the label's own style. Its metrics set the step, height and
  // ascent for the whole block, whatever faces the runs use.
  FontFace* base = FaceFor(in, TextRun{});
  if (!base) return false;
  out.runs = RichText::Parse(utf8::Sanitize(*in.text), in.rich);
  auto measure = [&](std::string_view s, const TextRun& style) -> float {
    FontFace* f = FaceFor(in, style);
    // A run without a face measures 0 here and is skipped when the segments are rendered.
    return f ? static_cast<float>(f->Measure(s)) : 0.0f;
  };
  out.lines = TextLayout::BreakLines(out.runs, in.wrapPx, measure);
  // At least one pixel, so that a zero or negative line spacing still moves each line down.
  out.step = std::max(1, static_cast<int>(std::lround(base->lineSkip() * in.lineSpacing)));
  out.height = base->height();
  out.ascent = base->ascent();
  // Only whole lines are kept. With step 20 and height 24 the lines end at 24, 44 and 64, so a
  // limit of 64 keeps three and 63 keeps two; the half pixel allows for rounding.
  if (in.maxHeightPx >= 0) {
    size_t fit = 0;
    while (fit < out.lines.size() && static_cast<float>(out.step) * fit + out.height <= in.maxHeightPx + 0.5f) ++fit;
    out.lines.resize(fit);
  }
  return !out.lines.empty();
}

float BlockHeight(const LayoutResult& r) {
  if (r.lines.empty()) return 0;
  // The last line counts with its full height, not the step: three lines of step 20 and height 24
  // take 2 * 20 + 24 = 64.
  return static_cast<float>(r.step) * (r.lines.size() - 1) + r.height;
}

// Source over destination, both straight alpha; `alphaMul` scales the source.
void Over(Bitmap& dst, const Bitmap& src, int ox, int oy, float alphaMul) {
  // Source pixels that land outside dst are skipped, so the offsets may be negative.
  for (int y = 0; y < src.height; ++y) {
    const int dy = oy + y;
    if (dy < 0 || dy >= dst.height) continue;
    for (int x = 0; x < src.width; ++x) {
      const int dx = ox + x;
      if (dx < 0 || dx >= dst.width) continue;
      const uint8_t* s = &src.rgba[(static_cast<size_t>(y) * src.width + x) * 4];
      const float sa = s[3] / 255.0f * alphaMul;
      if (sa <= 0) continue;
      uint8_t* d = &dst.rgba[(static_cast<size_t>(dy) * dst.width + dx) * 4];
      const float da = d[3] / 255.0f;
      const float oa = sa + da * (1 - sa);
      // Dividing by oa returns to straight alpha, and oa is above 0 because sa is. White at alpha
      // 0.5 over black at 0.5 gives oa = 0.75 and a channel of 127.5 / 0.75 = 170.
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::lround((s[c] * sa + d[c] * da * (1 - sa)) / oa));
      d[3] = To8(oa);
    }
  }
}

// Both helpers rely on TextAnchor running row by row with three entries a row: 5 gives 5 % 3 = 2
// for right and 5 / 3 = 1 for middle.
int HorizontalIndex(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int VerticalIndex(TextAnchor a) { return static_cast<int>(a) / 3; }    // 0 upper, 1 middle, 2 lower

}  // namespace

// Holds the last build: first the inputs that serve as the cache key, then the results. If valid
// is true and hasPixels is false, the last attempt produced nothing to draw, and it is not
// repeated until an input changes.
struct Text::Built {
  // What the pixels were made from.
  std::string text;
  const Font* font = nullptr;
  int pixelSize = 0;
  FontStyle style = FontStyle::Normal;
  uint8_t rgb[3] = {0, 0, 0};
  int hAlign = 0;
  float lineSpacing = 1;
  bool rich = true;
  float wrapPx = 0;
  float maxHeightPx = -1;
  float scale = 1;
  bool valid = false;

  std::vector<TextLine> lines;
  std::shared_ptr<Texture> texture;
  bool hasPixels = false;
  int rasterCount = 0;
};

Text::Text() : built_(std::make_unique<Built>()) {}
// Defaulted here because unique_ptr needs the complete Built type to delete it.
Text::~Text() = default;

float Text::CurrentPixelScale() const {
  const Canvas* c = canvas();
  const float s = c ? c->scaleFactor() : 1.0f;
  // Callers divide by this value, so a scale that is not positive becomes 1.
  return s > 0 ? s : 1.0f;
}

// Measures without wrapping or truncation, so only newlines in the text break lines and the widest
// one counts.
float Text::preferredWidth() const {
  const float scale = CurrentPixelScale();
  LayoutInput in{&text_,
                 font_.get(),
                 std::max(1, static_cast<int>(std::lround(fontSize_ * scale))),
                 fontStyle,
                 supportRichText,
                 lineSpacing,
                 0,
                 -1};
  LayoutResult r;
  if (!DoLayout(in, r)) return 0;
  float w = 0;
  for (const auto& l : r.lines) w = std::max(w, l.width);
  return w / scale;
}

float Text::preferredHeight() const {
  const float scale = CurrentPixelScale();
  const RectTransform* rt = rectTransform();
  // The height depends on the rect's current width, so that width has to be settled before this is
  // asked.
  const float wrap = horizontalOverflow == HorizontalWrapMode::Wrap && rt ? rt->rect().width * scale : 0;
  LayoutInput in{&text_,
                 font_.get(),
                 std::max(1, static_cast<int>(std::lround(fontSize_ * scale))),
                 fontStyle,
                 supportRichText,
                 lineSpacing,
                 wrap,
                 -1};
  LayoutResult r;
  if (!DoLayout(in, r)) return 0;
  return BlockHeight(r) / scale;
}

bool Text::EnsureBuilt(float scale) {
  Built& b = *built_;
  const RectTransform* rt = rectTransform();
  const Rect rect = rt ? rt->rect() : Rect{};
  const Color c = color();
  // A font size of 14 at scale 1.5 is rasterised at 21 pixels. The preferred sizes use the same
  // formula and so measure the same face.
  const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
  // A zero-width rect counts as "no width yet": no wrapping rather than one
  // character per line.
  const float effectiveWrap = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(0.0f, rect.width * scale) : 0;
  // A height of 0 leaves no room for any line, while -1 switches truncation off.
  const float maxH = verticalOverflow == VerticalWrapMode::Truncate ? std::max(0.0f, rect.height * scale) : -1;
  const uint8_t rgb[3] = {To8(c.r), To8(c.g), To8(c.b)};
  const int hAlign = HorizontalIndex(alignment);

  // Alpha, tint and vertical alignment are not part of the key, because DrawGraphic applies them
  // to the quad. Fading or tinting a label therefore costs no new raster.
  if (b.valid && b.text == text_ && b.font == font_.get() && b.pixelSize == pixelSize && b.style == fontStyle &&
      std::equal(rgb, rgb + 3, b.rgb) && b.hAlign == hAlign && b.lineSpacing == lineSpacing &&
      b.rich == supportRichText && b.wrapPx == effectiveWrap && b.maxHeightPx == maxH && b.scale == scale)
    return b.hasPixels;

  b.text = text_;
  b.font = font_.get();
  b.pixelSize = pixelSize;
  b.style = fontStyle;
  std::copy(rgb, rgb + 3, b.rgb);
  b.hAlign = hAlign;
  b.lineSpacing = lineSpacing;
  b.rich = supportRichText;
  b.wrapPx = effectiveWrap;
  b.maxHeightPx = maxH;
  b.scale = scale;
  b.valid = true;
  b.hasPixels = false;
  b.lines.clear();

  LayoutInput in{&text_, font_.get(), pixelSize, fontStyle, supportRichText, lineSpacing, effectiveWrap, maxH};
  LayoutResult r;
  if (!DoLayout(in, r)) return false;
  // Stored before the size check, so lines() reports the layout even if the raster is refused.
  b.lines = r.lines;

  float widest = 0;
  for (const auto& l : r.lines) widest = std::max(widest, l.width);

  // Rendered segments wait here because the bitmap's final size is known only after the last one;
  // glyph bitmaps may reach beyond the measured width and height.
  struct Placed {
    Bitmap bmp;
    int x, y;
    float alpha;
  };
  std::vector<Placed> placed;
  int width = static_cast<int>(std::ceil(widest));
  int height = static_cast<int>(std::ceil(BlockHeight(r)));
  // Checked before rasterising: the glyph surfaces alone would be as big.
  if (width > kMaxTextureSide || height > kMaxTextureSide) {
    // No renderer takes a texture this big; say so instead of failing later.
    Log::Error("text on \"" + gameObject().name() + "\" would be " + std::to_string(width) + "x" +
               std::to_string(height) + " pixels, more than " + std::to_string(kMaxTextureSide) +
               " a side; shorten it or lower its font size");
    return false;
  }
  for (size_t i = 0; i < r.lines.size(); ++i) {
    const TextLine& line = r.lines[i];
    const float slack = widest - line.width;
    // Lines are aligned against the widest one. With 100 and 60 pixels the slack is 40, so the
    // shorter line starts at 20 when centred and at 40 when right-aligned.
    const int lineX = static_cast<int>(std::lround(hAlign == 0 ? 0 : hAlign == 1 ? slack / 2 : slack));
    const int lineY = static_cast<int>(r.step * i);
    for (const TextSegment& seg : line.segments) {
      const TextRun& run = r.runs[seg.run];
      // Spaces leave no pixels, and their width is already part of the next segment's x.
      if (seg.text.find_first_not_of(' ') == std::string::npos) continue;
      FontFace* face = FaceFor(in, run);
      if (!face) continue;
      Placed p;
      const uint8_t sr = run.hasColor ? To8(run.color.r) : rgb[0];
      const uint8_t sg = run.hasColor ? To8(run.color.g) : rgb[1];
      const uint8_t sb = run.hasColor ? To8(run.color.b) : rgb[2];
      if (!face->Render(seg.text, sr, sg, sb, p.bmp)) continue;
      p.x = lineX + static_cast<int>(std::lround(seg.x));
      p.y = lineY + (r.ascent - face->ascent());  // share the baseline across styles
      // A run's own alpha is baked into the pixels, while the label's alpha is applied at draw
      // time.
      p.alpha = run.hasColor ? run.color.a : 1.0f;
      width = std::max(width, p.x + p.bmp.width);
      height = std::max(height, p.y + p.bmp.height);
      placed.push_back(std::move(p));
    }
  }
  if (width <= 0 || height <= 0) return false;

  Bitmap canvasBmp;
  canvasBmp.width = width;
  canvasBmp.height = height;
  // Transparent pixels carry the label's colour so bilinear filtering at the
  // glyph edges blends towards it, not towards black.
  canvasBmp.rgba.resize(static_cast<size_t>(width) * height * 4);
  // The fill colour does not leak into glyphs, since Over weights the destination by its alpha,
  // here 0.
  for (size_t i = 0; i < canvasBmp.rgba.size(); i += 4) {
    canvasBmp.rgba[i] = rgb[0];
    canvasBmp.rgba[i + 1] = rgb[1];
    canvasBmp.rgba[i + 2] = rgb[2];
    canvasBmp.rgba[i + 3] = 0;
  }
  for (const Placed& p : placed) Over(canvasBmp, p.bmp, p.x, p.y, p.alpha);

  // An existing texture is refilled, so the object handed out by texture() stays the same across
  // rebuilds.
  if (b.texture) b.texture->SetPixels(width, height, canvasBmp.rgba);
  else b.texture = Texture::FromRgba(width, height, canvasBmp.rgba, "text:" + gameObject().name());
  b.hasPixels = b.texture != nullptr;
  ++b.rasterCount;
  return b.hasPixels;
}

bool Text::Rebuild() { return EnsureBuilt(CurrentPixelScale()); }

// After a build without pixels the texture object may still hold the earlier image, hence the
// check.
const Texture* Text::texture() const { return built_->hasPixels ? built_->texture.get() : nullptr; }
const std::vector<TextLine>& Text::lines() const { return built_->lines; }
float Text::rasterScale() const { return built_->scale; }
int Text::rasterCount() const { return built_->rasterCount; }

void Text::DrawGraphic(UiDrawContext& ctx) {
  const float scale = ctx.pixelScale > 0 ? ctx.pixelScale : 1.0f;
  if (!EnsureBuilt(scale)) return;
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Texture* tex = built_->texture.get();
  const Rect r = rt->rect();
  // Uses the texture's real size, which can exceed the measured text size.
  const float w = tex->width() / scale, h = tex->height() / scale;
  const int ha = HorizontalIndex(alignment), va = VerticalIndex(alignment);
  const float x0 = ha == 0 ? r.xMin() : ha == 1 ? r.center().x - w / 2 : r.xMax() - w;
  const float top = va == 0 ? r.yMax() : va == 1 ? r.center().y + h / 2 : r.yMin() + h;
  const Vec2 local[4] = {{x0, top - h}, {x0 + w, top - h}, {x0 + w, top}, {x0, top}};
  // Local y grows upwards while row 0 of the bitmap is the top line, so the lower corners take v =
  // 1.
  const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const Color t = tint();
  // The label's colour is already in the pixels, so only the tint goes into the vertex rgb;
  // multiplying by color() again would darken the text.
  const Color vc{t.r, t.g, t.b, t.a * color().a * ctx.alpha};
  AddLocalQuad(ctx, tex, local, uv, vc, true);
}

}  // namespace eng

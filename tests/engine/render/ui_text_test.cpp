// Text labels: UTF-8 sanitising, rich-text parsing, line breaking, and the
// rasterised label (glyphs, colours, caching) with the real font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/render/texture.h"
#include "eng/ui/rich_text.h"
#include "eng/ui/text.h"
#include "eng/ui/text_layout.h"
#include "eng/ui/utf8.h"
#include "ui_fixture.h"

namespace {

using eng::Color;
using eng::RichText;
using eng::TextRun;

// --- UTF-8 ---------------------------------------------------------------

struct SanitizeCase {
  const char* name;
  // A std::string, not a char pointer, because one case holds a zero byte in its middle.
  std::string input;
  std::string expected;
};

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

// The expected strings fix how many replacements each error yields. A cut-off prefix that could
// still have become a character collapses into one, so E2 82 gives one. Bytes that break the rules
// at once give one each: after E0 the second byte must be A0 or higher, so E0 80 80 gives three,
// and F4 90 80 80, beyond the last code point, gives four. Control characters are treated apart: a
// tab turns into a space, a newline stays, and carriage return, NUL and bell vanish.
TEST(Utf8Sanitize, InvalidSequencesBecomeReplacementCharacters) {
  // Literals are split after a hex escape where the next letter is itself a hex digit, since
  // "\xFFb" would be read as one longer escape. The NUL case passes its length of 5 (a, NUL, b,
  // bell, c), because a constructor without a length would stop at the zero byte.
  const std::vector<SanitizeCase> cases = {
      {"ascii", "abc", "abc"},
      {"two-byte", "caf\xC3\xA9", "caf\xC3\xA9"},
      {"hangul", "\xED\x95\x9C\xEA\xB8\x80", "\xED\x95\x9C\xEA\xB8\x80"},
      {"four-byte", "\xF0\x9F\x90\x8B", "\xF0\x9F\x90\x8B"},
      {"stray byte",
       "a\xFF"
       "b",
       "a" + R + "b"},
      {"lone continuation",
       "a\x80"
       "b",
       "a" + R + "b"},
      {"overlong slash", "\xC0\xAF", R + R},
      {"overlong three-byte", "\xE0\x80\x80", R + R + R},
      {"surrogate", "\xED\xA0\x80", R + R + R},
      {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
      {"truncated at end", "x\xE2\x82", "x" + R},
      {"truncated before ascii", "\xE2\x82 x", R + " x"},
      {"truncated inside hangul", "\xED\x95\x9C\xE2\xEA\xB8\x80", "\xED\x95\x9C" + R + "\xEA\xB8\x80"},
      {"tab and carriage return", "a\tb\r\nc", "a b\nc"},
      {"nul and bell dropped",
       std::string("a\0b\x07"
                   "c",
                   5),
       "abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::utf8::Sanitize(c.input), c.expected) << c.name;
}

TEST(Utf8Sanitize, DecodeAndEncodeRoundTripValidText) {
  const std::string s = "Nautilo \xEB\x85\xB8\xEB\x9E\x80\xEC\x83\x89 \xF0\x9F\x90\x99";
  const auto cps = eng::utf8::Decode(s);
  // Eight code points for "Nautilo " with its space, three syllables, a space and one emoji make
  // 13, so index 8 is the first syllable and 12 the emoji.
  ASSERT_EQ(cps.size(), 13u);
  EXPECT_EQ(cps[8], U'노');
  EXPECT_EQ(cps[12], char32_t{0x1F419});
  EXPECT_EQ(eng::utf8::Encode(cps), s);
}

// --- rich text -----------------------------------------------------------

Color Hex(const char* hex) {
  Color c;
  // EXPECT rather than ASSERT, because a fatal assertion returns nothing and cannot stand in a
  // function that returns a Color.
  EXPECT_TRUE(Color::FromHex(hex, c));
  return c;
}

TEST(RichTextParse, ColourTagsSplitRunsAndKeepTheRestPlain) {
  const auto runs = RichText::Parse("Press the <color=#FF2841>Red</color> Button");
  // The tags themselves appear in no run, while the spaces beside them stay with the plain runs.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "Press the ");
  EXPECT_FALSE(runs[0].hasColor);
  EXPECT_EQ(runs[1].text, "Red");
  EXPECT_TRUE(runs[1].hasColor);
  EXPECT_EQ(runs[1].color, Hex("FF2841"));
  EXPECT_EQ(runs[2].text, " Button");
  EXPECT_FALSE(runs[2].hasColor);
}

TEST(RichTextParse, NamedColoursAlphaBoldAndNesting) {
  auto runs = RichText::Parse("<color=red>a<b>b</b>c</color>d");
  // A run carries its complete style, so a new one starts wherever the style changes: red "a", red
  // and bold "b", red "c", plain "d". Closing the inner tag brings back the outer style without
  // losing the colour.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].color, Color(1, 0, 0, 1));
  EXPECT_FALSE(runs[0].bold);
  EXPECT_TRUE(runs[1].bold);
  EXPECT_TRUE(runs[1].hasColor);
  EXPECT_FALSE(runs[2].bold);
  EXPECT_EQ(runs[2].text, "c");
  EXPECT_FALSE(runs[3].hasColor);

  // Names match in quotes and in any letter case tried here, and eight hex digits carry alpha
  // last: 80 is 128 of 255.
  runs = RichText::Parse("<color=\"Yellow\">y</color><color=#00FF0080>g</color><i>i</i>");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].color, Color(1, 1, 0, 1));
  EXPECT_NEAR(runs[1].color.a, 128 / 255.0f, 1e-6);
  EXPECT_TRUE(runs[2].italic);
}

TEST(RichTextParse, MalformedTagsStayLiteral) {
  struct Case {
    const char* input;
    const char* plain;  // all of it in one plain run
  };
  // Reasons for rejection, in order: no tag name after the bracket, an unknown colour name, a
  // close with nothing open, an unsupported tag, five hex digits, a value on a tag that takes
  // none, and a bracket that never closes. Once an opening tag is rejected its closing tag has no
  // partner, so both stay in the text.
  const Case cases[] = {
      {"a < b > c", "a < b > c"},
      {"<color=nope>x</color>", "<color=nope>x</color>"},
      {"</color>x", "</color>x"},
      {"<size=30>x</size>", "<size=30>x</size>"},
      {"<color=#12345>x", "<color=#12345>x"},
      {"<b=1>x", "<b=1>x"},
      {"x<", "x<"},
  };
  for (const auto& c : cases) {
    const auto runs = RichText::Parse(c.input);
    // Fatal, because the lines below index the first run.
    ASSERT_EQ(runs.size(), 1u) << c.input;
    EXPECT_EQ(runs[0].text, c.plain);
    EXPECT_FALSE(runs[0].hasColor || runs[0].bold) << c.input;
  }
  // A mismatched close is literal and the open tag runs to the end.
  const auto runs = RichText::Parse("<b>x</color>y");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "x</color>y");
  EXPECT_TRUE(runs[0].bold);
}

TEST(RichTextParse, OffKeepsTagsAsTextAndStripRemovesThem) {
  // The second argument turns tag parsing off, so the markup comes back as visible text in one
  // uncoloured run.
  const auto runs = RichText::Parse("<color=red>R</color>", false);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "<color=red>R</color>");
  // The tag sits between two three-byte syllables, and removing it must join them without touching
  // a byte of either.
  EXPECT_EQ(RichText::Strip("\xEB\xB6\x80<color=#6DAF1A>\xEC\xB4\x88</color>!"), "\xEB\xB6\x80\xEC\xB4\x88!");
}

// --- line breaking (10 units per code point, 12 when bold) ----------------

float FakeMeasure(std::string_view s, const TextRun& style) {
  // Counts code points rather than bytes, so a Hangul syllable measures 10 although it takes three
  // bytes. Fixed widths make every break position below computable by hand, with no font.
  return static_cast<float>(eng::utf8::Decode(s).size()) * (style.bold ? 12.0f : 10.0f);
}

std::vector<std::string> LineTexts(const std::vector<eng::TextLine>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) {
    // Segments are joined so that lines compare by their text alone, however many runs they cross.
    // A blank line still contributes an empty string and therefore counts.
    std::string s;
    for (const auto& seg : l.segments) s += seg.text;
    out.push_back(s);
  }
  return out;
}

// Parsing is off, so the text reaches the line breaker exactly as the table spells it.
std::vector<TextRun> Plain(const std::string& s) { return RichText::Parse(s, false); }

TEST(TextLayoutBreak, WrapsAtSpacesSplitsLongWordsAndHonoursNewlines) {
  using V = std::vector<std::string>;
  // Width 0 means no limit, leaving just the newlines to break. At 55, "aa bb" measures 50 and
  // stays together, while at 35 it does not. Spaces at a wrap disappear, but those after a newline
  // are kept as indentation. A word wider than the line is cut into pieces of three letters (30 of
  // 35), and it starts on a fresh line even when its first letters would have fitted after "x". A
  // trailing newline opens an empty last line.
  struct Case {
    const char* text;
    float width;
    V lines;
  };
  const Case cases[] = {
      {"a b\nc", 0, V{"a b", "c"}},
      {"aa bb cc", 35, V{"aa", "bb", "cc"}},
      {"aa bb cc", 55, V{"aa bb", "cc"}},
      {"aa   bb", 45, V{"aa", "bb"}},
      {"abcdefgh", 35, V{"abc", "def", "gh"}},
      {"x abcdefgh", 35, V{"x", "abc", "def", "gh"}},
      {"a\n  b", 100, V{"a", "  b"}},
      {"end\n", 100, V{"end", ""}},
      {"\xEB\xB6\x80\xEB\xAA\xA8\xEB\x8B\x98 \xED\x99\x95\xEC\x9D\xB8\xEC\x9D\x84", 35,
       V{"\xEB\xB6\x80\xEB\xAA\xA8\xEB\x8B\x98", "\xED\x99\x95\xEC\x9D\xB8\xEC\x9D\x84"}},
  };
  for (const auto& c : cases) {
    const auto lines = eng::TextLayout::BreakLines(Plain(c.text), c.width, FakeMeasure);
    EXPECT_EQ(LineTexts(lines), c.lines) << c.text << " @" << c.width;
    if (c.width > 0) {
      // Spaces swallowed by a wrap must not count towards the width: "aa" with its three spaces
      // would measure 50, over the limit of 45.
      for (const auto& l : lines) EXPECT_LE(l.width, c.width) << c.text;
    }
  }
  // No runs at all give no lines, unlike a trailing newline, which gives an empty one.
  EXPECT_TRUE(eng::TextLayout::BreakLines({}, 100, FakeMeasure).empty());
}

TEST(TextLayoutBreak, WordsSpanRunsAndSegmentsCarryTheirRunsAndPositions) {
  // Parses into "Re", a red "d", a space and a bold "car". The first word is 30 wide across two
  // runs and must not break between them; adding the space and the bold word would make 76, so the
  // line of 40 wraps at the space.
  const auto runs = RichText::Parse("Re<color=red>d</color> <b>car</b>");
  const auto lines = eng::TextLayout::BreakLines(runs, 40, FakeMeasure);
  ASSERT_EQ(LineTexts(lines), (std::vector<std::string>{"Red", "car"}));
  ASSERT_EQ(lines[0].segments.size(), 2u);
  EXPECT_EQ(lines[0].segments[1].text, "d");
  // A segment stores the index of its run, not the style, so the lines are meaningful only
  // together with the run list they were broken from.
  EXPECT_TRUE(runs[lines[0].segments[1].run].hasColor);
  // The position is measured from the start of the line: two characters of 10 come before it.
  EXPECT_FLOAT_EQ(lines[0].segments[1].x, 20);
  EXPECT_FLOAT_EQ(lines[0].width, 30);
  EXPECT_FLOAT_EQ(lines[1].width, 36);  // bold measures wider
}

// --- rasterised labels ---------------------------------------------------

class TextRaster : public ui_test::UiTest {
protected:
  // Builds a fresh canvas and label but runs no frame. Tests call Rebuild themselves, which lets
  // them see exactly which change leads to a new raster.
  eng::Text* MakeText(const std::string& font, const std::string& s, int size = 40, float w = 600, float h = 200) {
    eng::Canvas* canvas = MakeCanvas();
    eng::RectTransform* rt = MakeRect("Label", canvas->transform(), 100, 100, w, h);
    auto* t = rt->gameObject().AddComponent<eng::Text>();
    t->set_font(eng::Font::Load(font));
    t->set_fontSize(size);
    t->set_text(s);
    return t;
  }
  static std::vector<uint8_t> Pixels(const eng::Text& t) {
    // Returned by value, so pixels taken earlier can be compared after the label has been rebuilt
    // with other text. A label without a texture gives an empty vector.
    return t.texture() ? t.texture()->cpuPixels() : std::vector<uint8_t>{};
  }
  static int OpaqueCount(const std::vector<uint8_t>& px) {
    int n = 0;
    // Pixels are four bytes with alpha last, hence the start at 3. Faint antialiased edges at 128
    // or below are not counted.
    for (size_t i = 3; i < px.size(); i += 4) n += px[i] > 128;
    return n;
  }
};

TEST_F(TextRaster, HangulSyllablesRenderDistinctGlyphsNotMissingBoxes) {
  UI_REQUIRE_FONT(font);
  auto f = eng::Font::Load(font);
  EXPECT_TRUE(f->HasCharacter(U'가'));
  EXPECT_TRUE(f->HasCharacter(U'A'));
  EXPECT_FALSE(f->HasCharacter(char32_t{0xE000}));  // private use: not in the face

  // One label is reused with the same font, size and rect, so any difference between the pixel
  // sets comes from the character alone.
  eng::Text* t = MakeText(font, "\xEA\xB0\x80");  // 가
  ASSERT_TRUE(t->Rebuild());
  const auto ga = Pixels(*t);
  t->set_text("\xEB\x82\x98");  // 나
  ASSERT_TRUE(t->Rebuild());
  const auto na = Pixels(*t);
  t->set_text("\xEE\x80\x80");  // U+E000
  ASSERT_TRUE(t->Rebuild());
  const auto tofu1 = Pixels(*t);
  t->set_text("\xEE\x80\x81");  // U+E001
  ASSERT_TRUE(t->Rebuild());
  const auto tofu2 = Pixels(*t);

  // A floor that rules out an empty raster; the comparisons below tell the shapes apart.
  EXPECT_GT(OpaqueCount(ga), 40);
  EXPECT_GT(OpaqueCount(na), 40);
  EXPECT_NE(ga, na);
  // Missing characters all draw the same box; the syllables are not that box.
  EXPECT_EQ(tofu1, tofu2);
  EXPECT_NE(ga, tofu1);
  EXPECT_NE(na, tofu1);
}

TEST_F(TextRaster, InvalidUtf8DrawsLikeExplicitReplacementCharacters) {
  UI_REQUIRE_FONT(font);
  // FF and C0 are each invalid by themselves, so two replacement characters are expected between
  // the letters.
  eng::Text* t = MakeText(font,
                          "A\xFF\xC0"
                          "B");
  ASSERT_TRUE(t->Rebuild());
  const auto bad = Pixels(*t);
  t->set_text("A" + R + R + "B");
  ASSERT_TRUE(t->Rebuild());
  EXPECT_EQ(bad, Pixels(*t));
  // Guards the comparison above: if invalid bytes and replacement characters were both dropped,
  // the two rasters would match for the wrong reason.
  t->set_text("AB");
  ASSERT_TRUE(t->Rebuild());
  EXPECT_NE(bad, Pixels(*t));  // the replacements take room and ink
}

TEST_F(TextRaster, TagColourIsBakedAndPlainTextTakesTheLabelColour) {
  UI_REQUIRE_FONT(font);
  // A width of 1000 keeps both words on one line, so a single column can separate the two colours.
  eng::Text* t = MakeText(font, "<color=#FF2841>Red</color> Blue", 48, 1000);
  // The label is blue so that text without a tag differs from the tagged colour in every channel.
  t->set_color({0, 0, 1, 1});
  ASSERT_TRUE(t->Rebuild());
  ASSERT_EQ(t->lines().size(), 1u);
  const auto& segs = t->lines()[0].segments;
  ASSERT_EQ(segs.size(), 2u);
  // Used below as a texture column, which holds as long as the line starts at the left edge of the
  // texture.
  const float split = segs[1].x;
  const auto px = Pixels(*t);
  const int w = t->texture()->width();
  int red = 0, blue = 0, wrong = 0;
  for (size_t i = 0; i < px.size(); i += 4) {
    // Edge pixels with low alpha are skipped, but those from 200 to 254 must still show the exact
    // colour. Coverage therefore belongs in alpha alone and must not darken the colour bytes.
    if (px[i + 3] < 200) continue;
    // Dividing by 4 turns the byte offset into a pixel index, and the remainder by the width is
    // its column: byte 52 in a texture 10 wide is pixel 13, column 3.
    const int x = static_cast<int>((i / 4) % static_cast<size_t>(w));
    const bool isRed = px[i] == 0xFF && px[i + 1] == 0x28 && px[i + 2] == 0x41;
    const bool isBlue = px[i] == 0 && px[i + 1] == 0 && px[i + 2] == 255;
    if (x < split) (isRed ? red : wrong)++;
    else (isBlue ? blue : wrong)++;
  }
  EXPECT_GT(red, 50);
  EXPECT_GT(blue, 50);
  EXPECT_EQ(wrong, 0);
}

TEST_F(TextRaster, RasterIsCachedUntilSomethingVisibleChanges) {
  UI_REQUIRE_FONT(font);
  eng::Text* t = MakeText(font, "Kids Lock");
  ASSERT_TRUE(t->Rebuild());
  // Later counts are compared with this one, so the test does not depend on how many rasters the
  // first build took.
  const int first = t->rasterCount();
  t->set_alpha(0.25f);  // fades use the vertex colour
  t->Rebuild();
  t->Rebuild();
  EXPECT_EQ(t->rasterCount(), first);

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The changes pile up on the same label, and each alters one thing compared with the step
  // before.
  const std::vector<Change> changes =
      {
          {"colour",
           [&] {
    // Alpha stays at the 0.25 set above, so the new raster is owed to the colour change alone.
    t->set_color({1, 0, 0, 0.25f});
           }},
          {"text", [&] { t->set_text("Kids Lock!"); }},
          {"size", [&] { t->set_fontSize(41); }},
          {"width",
           [&] {
    // The height stays at 200, which leaves the width as the one difference.
    t->rectTransform()->set_sizeDelta({300, 200});
           }},
                            {"alignment", [&] { t->alignment = eng::TextAnchor::UpperRight; }},
                            };
  int expected = first;
  for (const auto& c : changes) {
    c.apply();
    t->Rebuild();
    // An exact count catches both a change that goes unnoticed and one that rasterises twice.
    EXPECT_EQ(t->rasterCount(), ++expected) << c.what;
  }
}

TEST_F(TextRaster, WrapsInsideTheRectAndReportsPreferredSizes) {
  UI_REQUIRE_FONT(font);
  eng::Text* t = MakeText(font, "Press the Red Button for 3 seconds to disable Kids Lock.", 40, 300);
  ASSERT_TRUE(t->Rebuild());
  ASSERT_GT(t->lines().size(), 1u);
  for (const auto& l : t->lines()) EXPECT_LE(l.width, 300.0f);
  // The preferred width ignores wrapping, so it exceeds the rect although every laid-out line fits
  // inside it.
  EXPECT_GT(t->preferredWidth(), 300.0f);  // one line would not fit

  // Taken while the text is still wrapped over several lines; with overflow allowed the same text
  // is one line and must report less.
  const float oneLine = t->preferredHeight();
  t->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
  ASSERT_TRUE(t->Rebuild());
  EXPECT_EQ(t->lines().size(), 1u);
  EXPECT_LT(t->preferredHeight(), oneLine);

  // Preferred sizes are read straight after set_text, with no Rebuild in between, so they must not
  // come from the previous layout.
  t->set_text("A\nB");
  const float two = t->preferredHeight();
  t->set_text("A\nB\nC");
  const float three = t->preferredHeight();
  const float step = static_cast<float>(t->font()->LineHeight(40));
  // Subtracting the two heights cancels anything that does not depend on the line count and leaves
  // one line step.
  EXPECT_NEAR(three - two, step, 1.0f);

  t->set_text("ab");
  const float w2 = t->preferredWidth();
  t->set_text("abab");
  EXPECT_NEAR(t->preferredWidth(), 2 * w2, 2.0f);
}

TEST_F(TextRaster, TruncateDropsLinesThatDoNotFit) {
  UI_REQUIRE_FONT(font);
  // At size 40 a height of 100 has room for two lines but not for the third.
  eng::Text* t = MakeText(font, "one\ntwo\nthree", 40, 600, 100);
  t->verticalOverflow = eng::VerticalWrapMode::Truncate;
  ASSERT_TRUE(t->Rebuild());
  EXPECT_EQ(t->lines().size(), 2u);
  // No setter is called here, yet the next Rebuild must notice the new mode and bring the third
  // line back.
  t->verticalOverflow = eng::VerticalWrapMode::Overflow;
  ASSERT_TRUE(t->Rebuild());
  EXPECT_EQ(t->lines().size(), 3u);
}

TEST_F(TextRaster, MissingFontFailsAtLoadNamingThePath) {
  try {
    eng::Font::Load("no/such/font.ttf");
    // Reached only when Load returns normally; without it a load that quietly succeeded would
    // pass.
    FAIL() << "expected ResourceError";
  } catch (const eng::ResourceError& e) {
    EXPECT_EQ(e.path(), "no/such/font.ttf");
  }
}

TEST_F(TextRaster, OversizedLabelsAreRefusedWithAClearError) {
  UI_REQUIRE_FONT(font);
  eng::Text* t = MakeText(font, "WWWWWWWWWWWWWWWWWWWW", 800);
  // Without wrapping the twenty wide letters stay on one line, which makes the raster far wider
  // than the rect.
  t->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
  EXPECT_FALSE(t->Rebuild());
  EXPECT_EQ(t->texture(), nullptr);
  EXPECT_EQ(app().log().Count(eng::LogLevel::Error, "8192"), 1);
  t->Rebuild();
  EXPECT_EQ(app().log().Count(eng::LogLevel::Error, "8192"), 1) << "said once, not every frame";
  // A refusal is not final: once the size fits, the same label builds again.
  t->set_fontSize(40);
  EXPECT_TRUE(t->Rebuild());
}

// --- through the software renderer ---------------------------------------

class TextOnScreen : public ui_test::UiTest {
protected:
  TextOnScreen() : UiTest(true, 640, 360) {}
};

TEST_F(TextOnScreen, RichTextWordIsDrawnInItsColour) {
  UI_REQUIRE_FONT(font);
  eng::Canvas* canvas = MakeCanvas();
  // An opaque black backing over the whole screen, made before the label so that it lies beneath
  // it. Any bright pixel is then ink.
  MakeImage("Back", canvas->transform(), 0, 0, 640, 360, Color::Black());
  eng::RectTransform* rt = MakeRect("Label", canvas->transform(), 20, 100, 600, 100);
  auto* t = rt->gameObject().AddComponent<eng::Text>();
  t->set_font(eng::Font::Load(font));
  t->set_fontSize(48);
  t->alignment = eng::TextAnchor::MiddleLeft;
  t->set_text("<color=#FF2841>Red</color> White");
  app().RunFrames(1);
  ASSERT_EQ(t->lines().size(), 1u);
  // Segment positions count from the start of the line, and left alignment puts that start at the
  // rect's left edge, 20.
  const int split = 20 + static_cast<int>(t->lines()[0].segments[1].x);
  // The loop below allows two more columns before it counts ink as outside.
  const int end = 20 + static_cast<int>(t->lines()[0].width);

  int red = 0, white = 0, redOnRight = 0, inkOutside = 0;
  // The scan reaches ten pixels beyond the rect, which covers rows 100 to 199, so that ink
  // spilling above or below is seen.
  for (int y = 90; y < 210; ++y) {
    for (int x = 10; x < 630; ++x) {
      const eng::Color32 c = app().ReadPixel(x, y);
      // The tag colour is 255, 40, 65 in decimal; the bounds leave some room around it and shut
      // out white and black.
      const bool isRed = c.r > 230 && c.g < 70 && c.b < 90 && c.g > 10;
      const bool isWhite = c.r > 230 && c.g > 230 && c.b > 230;
      const bool ink = c.r > 40 || c.g > 40 || c.b > 40;
      if (y < 100 || y >= 200) inkOutside += ink;
      else if (x < split) red += isRed;
      else if (x < end + 2) {
        white += isWhite;
        // Red past the split would mean that the tag's colour ran on beyond its closing tag.
        redOnRight += isRed;
      } else inkOutside += ink;
    }
  }
  EXPECT_GT(red, 100);
  EXPECT_GT(white, 100);
  EXPECT_EQ(redOnRight, 0);
  EXPECT_EQ(inkOutside, 0);
}

TEST_F(TextOnScreen, HangulLabelPutsInkInsideItsRect) {
  UI_REQUIRE_FONT(font);
  eng::Canvas* canvas = MakeCanvas();
  MakeImage("Back", canvas->transform(), 0, 0, 640, 360, Color::Black());
  eng::RectTransform* rt = MakeRect("Label", canvas->transform(), 100, 100, 440, 160);
  auto* t = rt->gameObject().AddComponent<eng::Text>();
  t->set_font(eng::Font::Load(font));
  t->set_fontSize(60);
  t->alignment = eng::TextAnchor::MiddleCenter;
  t->set_text("\xEB\xB6\x80\xEB\xAA\xA8\xEB\x8B\x98 \xED\x99\x95\xEC\x9D\xB8");  // 부모님 확인
  app().RunFrames(1);
  int inside = 0, outside = 0;
  // Sampling every second row and column reads a quarter of the pixels, so the count of 300 below
  // refers to samples.
  for (int y = 0; y < 360; y += 2)
    for (int x = 0; x < 640; x += 2) {
      const eng::Color32 c = app().ReadPixel(x, y);
      const bool ink = c.r > 100;
      // The rect spans 100 to 540 across and 100 to 260 down, with the far edges excluded.
      const bool in = x >= 100 && x < 540 && y >= 100 && y < 260;
      (in ? inside : outside) += ink;
    }
  EXPECT_GT(inside, 300);
  EXPECT_EQ(outside, 0);
}

}  // namespace

#pragma once
// Rich-text markup of text labels: splits a string into runs of one style.
// Understood tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (also
// quoted values), <b>, <i>, each closed by its </tag>. Tags nest. Anything
// else that looks like a tag (unknown names, bad colours, a closing tag that
// does not match the innermost open one) is kept as literal text, so a
// stray "<" in a translation never eats words. Unclosed tags run to the end.
// Pure functions; no state.
#include <string>
#include <string_view>
#include <vector>

#include "eng/core/math.h"

namespace eng {

struct TextRun {
  std::string text;       // UTF-8, tags removed
  Color color;            // meaningful only when hasColor
  bool hasColor = false;  // false: the label's own colour applies
  bool bold = false;
  bool italic = false;
  bool SameStyle(const TextRun& o) const {
    return hasColor == o.hasColor && (!hasColor || color == o.color) && bold == o.bold && italic == o.italic;
  }
};

class RichText {
public:
  // Runs in text order; adjacent runs of the same style are merged and empty
  // runs dropped. Without `richText` the whole string is one plain run.
  static std::vector<TextRun> Parse(std::string_view text, bool richText = true);
  // The text without its tags.
  static std::string Strip(std::string_view text);
  // "#RRGGBB", "#RRGGBBAA" or one of the named colours (aqua, black, blue,
  // brown, cyan, darkblue, fuchsia, green, grey/gray, lightblue, lime,
  // magenta, maroon, navy, olive, orange, purple, red, silver, teal, white,
  // yellow). Case-insensitive. False leaves `out` unchanged.
  static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace eng

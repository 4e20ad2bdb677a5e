#pragma once
// Line breaking of styled runs for text labels. Font-agnostic: the caller
// supplies the width of a piece of text in a run's style, so this is tested
// without fonts and the label measures with the real face.
// Rules: "\n" always breaks; with a positive maximum width a line breaks at
// the last space that fits (spaces at a wrap point are dropped, leading
// spaces after a "\n" are kept); a word wider than the whole line is split
// between code points. Words may span runs ("Re<color=red>d</color>").
// Pure function; no state.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "eng/ui/rich_text.h"

namespace eng {

struct TextSegment {
  int run = 0;       // index into the runs given to BreakLines
  std::string text;  // UTF-8
  float x = 0;       // start, from the line's left edge
  float width = 0;
};

struct TextLine {
  std::vector<TextSegment> segments;
  float width = 0;
};

class TextLayout {
public:
  using Measure = std::function<float(std::string_view text, const TextRun& style)>;
  // maxWidth <= 0: no wrapping. No runs (or only empty ones): no lines.
  static std::vector<TextLine> BreakLines(const std::vector<TextRun>& runs, float maxWidth, const Measure& measure);
};

}  // namespace eng

/*
 * Splits marked-up text into runs of equal style, knowing the tags b, i and color. Parse walks the
 * text once, keeps a stack of open tags with their combined styles, and collects characters in a
 * current run that is flushed whenever the style changes. Anything that is not a valid tag in its
 * place stays in the output as plain text. A tag left open holds to the end of the text.
 */
#include "eng/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace eng {

namespace {

struct NamedColor {
  const char* name;
  uint32_t rgba;
};
// Packed as red, green, blue, alpha from the highest byte down, the order in which ParseColor
// shifts them out.
constexpr NamedColor kNamed[] = {
    {"aqua", 0x00FFFFFF},    {"black", 0x000000FF},    {"blue", 0x0000FFFF},      {"brown", 0xA52A2AFF},
    {"cyan", 0x00FFFFFF},    {"darkblue", 0x0000A0FF}, {"fuchsia", 0xFF00FFFF},   {"green", 0x008000FF},
    {"grey", 0x808080FF},    {"gray", 0x808080FF},     {"lightblue", 0xADD8E6FF}, {"lime", 0x00FF00FF},
    {"magenta", 0xFF00FFFF}, {"maroon", 0x800000FF},   {"navy", 0x000080FF},      {"olive", 0x808000FF},
    {"orange", 0xFFA500FF},  {"purple", 0x800080FF},   {"red", 0xFF0000FF},       {"silver", 0xC0C0C0FF},
    {"teal", 0x008080FF},    {"white", 0xFFFFFFFF},    {"yellow", 0xFFFF00FF},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The style is the full result of this tag on top of those around it, so popping one entry
// restores the outer style without recomputing.
struct OpenTag {
  std::string name;
  TextRun style;
};

// Recognises a tag at text[pos] ('<'). On success fills the tag's pieces and
// the index one past its '>'.
bool ReadTag(std::string_view text, size_t pos, bool& closing, std::string& name, std::string& value, bool& hasValue,
             size_t& end) {
  size_t close = text.find('>', pos + 1);
  if (close == std::string_view::npos) return false;
  std::string_view body = text.substr(pos + 1, close - pos - 1);
  // A second '<' before the '>' means the first was literal. In "a < b <b>" the first fails here
  // and the later one is still read as a tag.
  if (body.find('<') != std::string_view::npos) return false;
  closing = !body.empty() && body.front() == '/';
  if (closing) body.remove_prefix(1);
  size_t eq = body.find('=');
  hasValue = eq != std::string_view::npos;
  name = Lower(body.substr(0, eq));
  value.clear();
  if (hasValue) {
    std::string_view v = body.substr(eq + 1);
    // Quotes come off only as a matching pair, and the length check keeps a lone quote from
    // counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
      v = v.substr(1, v.size() - 2);
    value = std::string(v);
  }
  if (name.empty() || (closing && hasValue)) return false;
  end = close + 1;
  return true;
}

}  // namespace

bool RichText::ParseColor(std::string_view value, Color& out) {
  if (!value.empty() && value.front() == '#') {
    std::string hex(value.substr(1));
    // Only six or eight hex digits are accepted, so short forms such as #fff fail and the tag
    // shows as text.
    return (hex.size() == 6 || hex.size() == 8) && Color::FromHex(hex.c_str(), out);
  }
  const std::string key = Lower(value);
  for (const auto& n : kNamed) {
    if (key == n.name) {
      out = Color::FromRgba8(static_cast<uint8_t>(n.rgba >> 24), static_cast<uint8_t>(n.rgba >> 16),
                             static_cast<uint8_t>(n.rgba >> 8), static_cast<uint8_t>(n.rgba));
      return true;
    }
  }
  return false;
}

std::vector<TextRun> RichText::Parse(std::string_view text, bool richText) {
  std::vector<TextRun> runs;
  if (!richText) {
    if (!text.empty()) {
      TextRun run;
      run.text = std::string(text);
      runs.push_back(std::move(run));
    }
    return runs;
  }
  std::vector<OpenTag> stack;
  TextRun current;
  auto flush = [&] {
    if (current.text.empty()) return;
    // Joins neighbours of equal style, so "a<b></b>b" gives the single run "ab".
    if (!runs.empty() && runs.back().SameStyle(current)) runs.back().text += current.text;
    else runs.push_back(current);
    current.text.clear();
  };
  auto style = [&]() -> TextRun { return stack.empty() ? TextRun{} : stack.back().style; };

  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      bool closing = false, hasValue = false;
      std::string name, value;
      size_t end = 0;
      if (ReadTag(text, i, closing, name, value, hasValue, end)) {
        bool taken = false;
        if (closing) {
          // Only the innermost tag can be closed. In "<b><i>x</b>" the i is on top, so "</b>" is
          // kept as text and both styles go on.
          if (!stack.empty() && stack.back().name == name) {
            flush();
            stack.pop_back();
            taken = true;
          }
        } else {
          // Starts from the enclosing style, so tags nest: an i inside a b is both bold and
          // italic.
          TextRun s = style();
          s.text.clear();
          if (name == "color" && hasValue) {
            Color c;
            if (ParseColor(value, c)) {
              s.color = c;
              s.hasColor = true;
              taken = true;
            }
          } else if (name == "b" && !hasValue) {
            s.bold = true;
            taken = true;
          } else if (name == "i" && !hasValue) {
            s.italic = true;
            taken = true;
          }
          if (taken) {
            // The collected text has to leave with its old style before the current run takes on
            // the new one.
            flush();
            stack.push_back({name, s});
          }
        }
        if (taken) {
          const TextRun s = style();
          current.color = s.color;
          current.hasColor = s.hasColor;
          current.bold = s.bold;
          current.italic = s.italic;
          i = end;
          continue;
        }
      }
    }
    // A '<' that opened no accepted tag lands here as well. Only that character is consumed, and
    // scanning resumes right after it.
    current.text.push_back(text[i]);
    ++i;
  }
  flush();
  return runs;
}

std::string RichText::Strip(std::string_view text) {
  std::string out;
  // Going through Parse removes exactly the tags that would take effect, so "<x>" survives.
  for (const auto& r : Parse(text, true)) out += r.text;
  return out;
}

}  // namespace eng

/*
 * Reads a tab-separated table of narration keys with their Korean and English texts, keeping each
 * row's line number. Load reads the whole file and hands it to Parse, which does not touch the
 * disk.
 */
#include "narration_lines.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace nautilo::content_check {

NarrationLines NarrationLines::Parse(std::string_view text) {
  NarrationLines lines;
  std::istringstream in{std::string(text)};
  std::string raw;
  int n = 0;
  while (std::getline(in, raw)) {
    ++n;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::vector<std::string> fields;
    size_t start = 0;
    // Empty fields are kept, so columns hold their place, and even a blank row yields fields[0].
    while (true) {
      const size_t tab = raw.find('\t', start);
      fields.push_back(raw.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    const std::string& key = fields[0];
    if (raw.find_first_not_of('\t') == std::string::npos) continue;
    if (!key.empty() && key[0] == '#') continue;
    if (n == 1 && key == "key") continue;
    NarrationLine line;
    line.korean = fields.size() > 1 ? fields[1] : "";
    line.english = fields.size() > 2 ? fields[2] : "";
    // n also counts skipped rows, so it matches the line in the file.
    line.line = n;
    lines.byKey.emplace(key, std::move(line));
  }
  return lines;
}

std::optional<NarrationLines> NarrationLines::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // An unopenable file gives nullopt; an empty one gives an empty table.
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

}  // namespace nautilo::content_check

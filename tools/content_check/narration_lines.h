#pragma once
// NarrationLines: the narration table assets/voice/lines.tsv as the build
// reads it (tools/voice/speak.sh): `key<TAB>Korean<TAB>English` per line, a
// first line "key..." and lines starting with '#' skipped, blank lines
// ignored. The checker asks it whether a key has both texts; it does not
// judge the table's own form (the configure step fails on a malformed one).
// Plain values; any thread.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace nautilo::content_check {

struct NarrationLine {
  std::string korean;
  std::string english;
  int line = 0;
};

struct NarrationLines {
  // The first line of each key (a repeated key is the build's error).
  std::map<std::string, NarrationLine, std::less<>> byKey;

  static NarrationLines Parse(std::string_view text);
  // nullopt when the file does not exist or cannot be read.
  static std::optional<NarrationLines> Load(const std::filesystem::path& path);
};

}  // namespace nautilo::content_check

#pragma once
// Whole-file reads for the data loaders. Private to eng_data.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace eng::data_detail {

// Reads the whole file into `out`. On failure returns false and puts a short
// reason ("no such file", "not a regular file", "cannot read") into `error`.
bool ReadFileText(const std::filesystem::path& path, std::string& out, std::string& error);

// 1-based line and column of a byte offset into `text`.
struct TextPlace {
  int line = 1;
  int column = 1;
};
TextPlace PlaceOf(std::string_view text, std::size_t offset);

// Line numbers for a run of increasing offsets (records in document order)
// without rescanning the text from its start each time.
class LineCounter {
public:
  explicit LineCounter(std::string_view text) : text_(text) {}
  int LineAt(std::size_t offset);
private:
  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace eng::data_detail

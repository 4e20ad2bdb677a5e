/*
 * Reads whole files for the data loaders and turns byte offsets into line and column numbers for
 * messages.
 */
#include "data/file_text.h"

#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

namespace eng::data_detail {

bool ReadFileText(const std::filesystem::path& path, std::string& out, std::string& error) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = "no such file";
    return false;
  }
  // An ifstream happily "opens" a directory on Linux and then reads nothing,
  // which would look like an empty document.
  if (!std::filesystem::is_regular_file(status)) {
    error = "not a regular file";
    return false;
  }
  // Binary mode keeps the bytes as stored, so later offsets match the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open file";
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot read file";
    return false;
  }
  return true;
}

TextPlace PlaceOf(std::string_view text, std::size_t offset) {
  TextPlace place;
  if (offset > text.size()) offset = text.size();
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++place.line;
      place.column = 1;
    } else {
      ++place.column;
    }
  }
  return place;
}

int LineCounter::LineAt(std::size_t offset) {
  if (offset > text_.size()) offset = text_.size();
  // An earlier offset restarts the count, so any order gives the right line, only more slowly.
  if (offset < pos_) {
    pos_ = 0;
    line_ = 1;
  }
  for (; pos_ < offset; ++pos_)
    if (text_[pos_] == '\n') ++line_;
  return line_;
}

}  // namespace eng::data_detail

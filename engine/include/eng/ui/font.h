#pragma once
// Font: a TrueType/OpenType file that text labels draw with, at any pixel
// size. Load it by file path (the resource registry turns "Fonts/Name" into
// "<assets>/Fonts/Name.ttf"). Faces are opened per pixel size and style on
// first use and kept for the run. Shared by labels (std::shared_ptr).
// Main thread only.
#include <memory>
#include <string>

namespace eng {

class Font {
public:
  // Opens and checks the file. A missing or unreadable file throws
  // ResourceError naming the path.
  static std::shared_ptr<Font> Load(const std::string& path);

  const std::string& path() const { return path_; }
  // Whether the face has a glyph for `cp` (not the "missing" box).
  bool HasCharacter(char32_t cp) const;
  // Distance between baselines at `pixelSize`, in pixels.
  int LineHeight(int pixelSize) const;

private:
  explicit Font(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

}  // namespace eng

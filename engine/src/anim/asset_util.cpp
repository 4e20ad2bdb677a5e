/*
 * Gives the animation loaders a display name from a path, a guarded float read and a warning that
 * names its source.
 */
#include "anim/asset_util.h"

#include "eng/core/log.h"

namespace eng::anim_detail {

std::string LastSegment(std::string_view path) {
  size_t slash = path.find_last_of('/');
  std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // A file name ("idle.clip.json") loses every extension.
  size_t dot = last.find('.');
  // With dot > 0 a name such as ".hidden" stays whole instead of becoming empty.
  if (dot != std::string_view::npos && dot > 0) last = last.substr(0, dot);
  return std::string(last);
}

bool ReadFinite(const json::Json& obj, std::string_view key, float& out) {
  // Reads into a copy, so a rejected value leaves out untouched.
  float v = out;
  if (!json::Read(obj, key, v)) return false;
  if (!std::isfinite(v)) return false;
  out = v;
  return true;
}

void Warn(std::string_view source, std::string_view message) {
  Log::Warning(std::string(source) + ": " + std::string(message));
}

}  // namespace eng::anim_detail

/*
 * Maps extensionless resource paths to audio files below the asset folder and loads them as clips.
 * RegisterAudioLoaders hooks this into Resources, and the asset root is read at each load, not at
 * registration.
 */
#include "eng/audio/audio_clip_loader.h"

#include <string>
#include <system_error>

#include "eng/core/error.h"
#include "eng/scene/resources.h"

namespace eng {

std::filesystem::path ResolveAudioClipFile(const std::filesystem::path& assetRoot, std::string_view resourcePath) {
  const std::string shown(resourcePath);
  if (resourcePath.empty()) throw ResourceError(shown, "empty audio resource path");
  const std::filesystem::path relative(resourcePath);
  // has_root_path also catches Windows forms such as C:step or \step, which have a root but are
  // not absolute.
  if (relative.is_absolute() || relative.has_root_path())
    throw ResourceError(shown, "a resource path is relative to the asset folder, not absolute");
  // Compared part by part, so a/../b is refused while a name like a..b is allowed.
  for (const auto& part : relative)
    if (part == "..") throw ResourceError(shown, "a resource path may not climb out of the asset folder");

  std::error_code ec;
  for (const char* extension : {".ogg", ".wav"}) {
    std::filesystem::path file = assetRoot / relative;
    // Appends instead of replacing, so "step.1" looks for step.1.ogg. When both files exist, .ogg
    // wins because it is tried first.
    file += extension;
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  throw ResourceError(shown, "no audio clip (neither .ogg nor .wav) under " + assetRoot.string());
}

std::shared_ptr<AudioClip> LoadAudioClip(const std::filesystem::path& assetRoot, std::string_view resourcePath) {
  return AudioClip::LoadFile(ResolveAudioClipFile(assetRoot, resourcePath));
}

void RegisterAudioLoaders() {
  Resources::RegisterLoader<AudioClip>({".ogg", ".wav"}, [](const std::string&, const std::string& path) {
    return LoadAudioClip(Resources::assetRoot(), path);
  });
}

}  // namespace eng

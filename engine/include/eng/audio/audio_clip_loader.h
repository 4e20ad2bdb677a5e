#pragma once
// Loading audio clips by resource path: "Sound/UI/click" names
// <asset root>/Sound/UI/click.ogg, or .wav when there is no .ogg.
// Plain functions for the resource cache to call; they cache nothing.
// RegisterAudioLoaders gives them to Resources; the App calls it at start-up.
// Any thread (they touch no shared state), though the game loads on the main thread.
#include <filesystem>
#include <memory>
#include <string_view>

#include "eng/audio/audio_clip.h"

namespace eng {

// The file a resource path names: .ogg first, then .wav. Throws ResourceError
// (naming the resource path) when neither exists, or when the path is empty,
// absolute, or climbs out of the asset root with "..".
std::filesystem::path ResolveAudioClipFile(const std::filesystem::path& assetRoot, std::string_view resourcePath);

// Decodes the clip at the mixer's rate. The clip's name is the last part of
// the resource path ("click"). Throws ResourceError naming the file.
std::shared_ptr<AudioClip> LoadAudioClip(const std::filesystem::path& assetRoot, std::string_view resourcePath);

// Registers the AudioClip loader (".ogg", then ".wav", under
// Resources::assetRoot() at the time of each load) with Resources.
// Idempotent; main thread.
void RegisterAudioLoaders();

}  // namespace eng

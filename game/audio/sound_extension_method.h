#pragma once
// SoundExtensionMethod: static shortcuts to the sound manager that fill the
// missing arguments with volume multiplier 1, no loop, start time 0 and an
// empty track name (a free sound). Each reaches the manager through its
// Instance(), so it is made on first use. Main thread only.
//
// TRAP: C++ would turn a string literal into `bool` before it turned it into
// a string, so the loop flag is taken only as a real `bool` (the template
// overloads below): PlaySound(clip, "track") picks the track form.
#include <concepts>
#include <string>
#include <string_view>

#include "game/audio/custom_audio_source.h"

namespace nautilo {

class SoundExtensionMethod final {
public:
  SoundExtensionMethod() = delete;

  static int PlaySound(const AudioClipPtr& clip);
  static int PlaySound(const AudioClipPtr& clip, float volumeMultiplier);
  static int PlaySound(const AudioClipPtr& clip, std::string_view trackName);
  template <std::same_as<bool> B> static int PlaySound(const AudioClipPtr& clip, B isLoop) {
    return Play(clip, 1.0f, isLoop, 0.0f, {});
  }
  static int PlaySound(const AudioClipPtr& clip, float volumeMultiplier, std::string_view trackName);
  template <std::same_as<bool> B> static int PlaySound(const AudioClipPtr& clip, float volumeMultiplier, B isLoop) {
    return Play(clip, volumeMultiplier, isLoop, 0.0f, {});
  }
  static int PlaySound(const AudioClipPtr& clip, float volumeMultiplier, bool isLoop, float startTime,
                       std::string_view trackName);

  static int AppendSound(const AudioClipPtr& clip);
  static int AppendSound(const AudioClipPtr& clip, float volumeMultiplier);
  static int AppendSound(const AudioClipPtr& clip, std::string_view trackName);
  template <std::same_as<bool> B> static int AppendSound(const AudioClipPtr& clip, B isLoop) {
    return Append(clip, 1.0f, isLoop, 0.0f, {});
  }
  static int AppendSound(const AudioClipPtr& clip, float volumeMultiplier, std::string_view trackName);
  template <std::same_as<bool> B> static int AppendSound(const AudioClipPtr& clip, float volumeMultiplier, B isLoop) {
    return Append(clip, volumeMultiplier, isLoop, 0.0f, {});
  }
  static int AppendSound(const AudioClipPtr& clip, float volumeMultiplier, bool isLoop, float startTime,
                         std::string_view trackName);

  static void PlayBGM(const AudioClipPtr& clip);

private:
  static int Play(const AudioClipPtr& clip, float volumeMultiplier, bool isLoop, float startTime,
                  std::string_view trackName);
  static int Append(const AudioClipPtr& clip, float volumeMultiplier, bool isLoop, float startTime,
                    std::string_view trackName);
};

}  // namespace nautilo

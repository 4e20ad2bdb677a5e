#pragma once
// AudioClipPlayData: how an activator plays its clip (music or effect, the
// per-sound volume factor, the track, looping, and whether to wait while
// the track still sounds). Plain settings, set by the scene's author.
#include <string>

namespace nautilo {

enum class EAudioClipType : int { Music = 0, Sound = 1 };

struct AudioClipPlayData {
  EAudioClipType type = EAudioClipType::Sound;
  // The sound manager's volume multiplier for this sound.
  float volume = 1.0f;
  // Empty: a free sound.
  std::string trackName;
  bool loop = false;
  // Do not start while the track still holds a sound.
  bool dontPlaySameTrack = false;
};

}  // namespace nautilo

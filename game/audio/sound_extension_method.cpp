/*
 * Funnels the PlaySound and AppendSound overloads into two private helpers, Play and Append, which
 * turn the track name into a std::string and call the manager. The overloads differ only in the
 * defaults they fill in, so a change to how a sound is started belongs in the helpers. The number
 * returned is the index of the new source, or -1 while the manager is not playable. PlayBGM goes
 * to the manager directly and returns nothing.
 */
#include "game/audio/sound_extension_method.h"

#include "game/audio/sound_manager.h"

namespace nautilo {

int SoundExtensionMethod::Play(const AudioClipPtr& clip, float volumeMultiplier, bool isLoop, float startTime,
                               std::string_view trackName) {
  return SoundManager::Instance()->PlaySound(clip, volumeMultiplier, isLoop, startTime, std::string(trackName));
}

// The manager gives an empty name no special meaning when appending: it is a track key like any
// other. Two calls of AppendSound(clip) therefore share one queue, and the second sound waits for
// the first.
int SoundExtensionMethod::Append(const AudioClipPtr& clip, float volumeMultiplier, bool isLoop, float startTime,
                                 std::string_view trackName) {
  return SoundManager::Instance()->AppendSound(clip, volumeMultiplier, isLoop, startTime, std::string(trackName));
}

int SoundExtensionMethod::PlaySound(const AudioClipPtr& clip) { return Play(clip, 1.0f, false, 0.0f, {}); }
int SoundExtensionMethod::PlaySound(const AudioClipPtr& clip, float volumeMultiplier) {
  return Play(clip, volumeMultiplier, false, 0.0f, {});
}
int SoundExtensionMethod::PlaySound(const AudioClipPtr& clip, std::string_view trackName) {
  return Play(clip, 1.0f, false, 0.0f, trackName);
}
int SoundExtensionMethod::PlaySound(const AudioClipPtr& clip, float volumeMultiplier, std::string_view trackName) {
  return Play(clip, volumeMultiplier, false, 0.0f, trackName);
}
int SoundExtensionMethod::PlaySound(const AudioClipPtr& clip, float volumeMultiplier, bool isLoop, float startTime,
                                    std::string_view trackName) {
  return Play(clip, volumeMultiplier, isLoop, startTime, trackName);
}

int SoundExtensionMethod::AppendSound(const AudioClipPtr& clip) { return Append(clip, 1.0f, false, 0.0f, {}); }
int SoundExtensionMethod::AppendSound(const AudioClipPtr& clip, float volumeMultiplier) {
  return Append(clip, volumeMultiplier, false, 0.0f, {});
}
int SoundExtensionMethod::AppendSound(const AudioClipPtr& clip, std::string_view trackName) {
  return Append(clip, 1.0f, false, 0.0f, trackName);
}
int SoundExtensionMethod::AppendSound(const AudioClipPtr& clip, float volumeMultiplier, std::string_view trackName) {
  return Append(clip, volumeMultiplier, false, 0.0f, trackName);
}
int SoundExtensionMethod::AppendSound(const AudioClipPtr& clip, float volumeMultiplier, bool isLoop, float startTime,
                                      std::string_view trackName) {
  return Append(clip, volumeMultiplier, isLoop, startTime, trackName);
}

void SoundExtensionMethod::PlayBGM(const AudioClipPtr& clip) { SoundManager::Instance()->PlayBGM(clip); }

}  // namespace nautilo

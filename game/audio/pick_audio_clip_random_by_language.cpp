/*
 * Chooses a clip list by the current game language, then draws one entry from it.
 */
#include "game/audio/pick_audio_clip_random_by_language.h"

#include "eng/core/random.h"
#include "game/core/game_manager.h"

namespace nautilo {

namespace {

// Needs a non-empty list; GetAudioClip checks that before each call.
AudioClipPtr PickOne(const std::vector<AudioClipPtr>& clips) {
  return clips[static_cast<size_t>(eng::Random::Current().Range(0, static_cast<int>(clips.size())))];
}

}  // namespace

AudioClipPtr PickAudioClipRandomByLanguage::GetAudioClip() {
  if (GameManager::Language == ELanguage::English && !engClips.empty()) return PickOne(engClips);
  // Any language other than English also ends here.
  if (korClips.empty()) throw EmptyClipListError("PickAudioClipRandomByLanguage", name(), "korClips");
  return PickOne(korClips);
}

}  // namespace nautilo

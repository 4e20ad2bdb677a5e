/*
 * Draws an index into the clip list and returns that clip, throwing first when the list is empty.
 */
#include "game/audio/pick_audio_clip_random.h"

#include "eng/core/random.h"

namespace nautilo {

AudioClipPtr PickAudioClipRandom::GetAudioClip() {
  if (clips.empty()) throw EmptyClipListError("PickAudioClipRandom", name(), "clips");
  return clips[static_cast<size_t>(eng::Random::Current().Range(0, static_cast<int>(clips.size())))];
}

}  // namespace nautilo

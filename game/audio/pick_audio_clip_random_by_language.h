#pragma once
// PickAudioClipRandomByLanguage: narration in two languages. Picks at random
// among the clips of the current game language; English falls back to the
// Korean clips when it has none. Main thread only.
#include <vector>

#include "game/audio/audio_clip_picker.h"

namespace nautilo {

class PickAudioClipRandomByLanguage : public AudioClipPicker {
public:
  std::vector<AudioClipPtr> korClips;
  std::vector<AudioClipPtr> engClips;

  AudioClipPtr GetAudioClip() override;
  void CopySettingsFrom(const eng::Component& source) override;
};

}  // namespace nautilo

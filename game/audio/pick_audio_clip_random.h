#pragma once
// PickAudioClipRandom: picks one of its clips at random (uniformly, from the
// game's seeded random stream) each time. Main thread only.
#include <vector>

#include "game/audio/audio_clip_picker.h"

namespace nautilo {

class PickAudioClipRandom : public AudioClipPicker {
public:
  std::vector<AudioClipPtr> clips;

  AudioClipPtr GetAudioClip() override;
  void CopySettingsFrom(const eng::Component& source) override;
};

}  // namespace nautilo

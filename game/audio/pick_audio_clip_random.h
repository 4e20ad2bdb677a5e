#pragma once
// PickAudioClipRandom: picks one of its clips at random (uniformly, from the
// game's seeded random stream) each time. Main thread only.
#include <vector>

#include "eng/scene/settings.h"
#include "game/audio/audio_clip_picker.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct PickAudioClipRandomSettings {
  std::vector<AudioClipPtr> clips;
};

class PickAudioClipRandom : public eng::WithSettings<AudioClipPicker, PickAudioClipRandomSettings> {
public:
  AudioClipPtr GetAudioClip() override;
};

}  // namespace nautilo

#pragma once
// PickAudioClipRandomByLanguage: narration in two languages. Picks at random
// among the clips of the current game language; English falls back to the
// Korean clips when it has none. Main thread only.
#include <vector>

#include "eng/scene/settings.h"
#include "game/audio/audio_clip_picker.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct PickAudioClipRandomByLanguageSettings {
  std::vector<AudioClipPtr> korClips;
  std::vector<AudioClipPtr> engClips;
};

class PickAudioClipRandomByLanguage : public eng::WithSettings<AudioClipPicker, PickAudioClipRandomByLanguageSettings> {
public:
  AudioClipPtr GetAudioClip() override;
};

}  // namespace nautilo

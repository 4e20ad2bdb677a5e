#pragma once
// AudioTrack: a named queue of sounds of the sound manager, one sounding at
// a time. The first element is the one playing (or just finished); the
// manager starts the next when it ends. A plain value owned by SoundManager;
// the sources are held by handle, so a destroyed one reads as none.
// Main thread only.
#include <vector>

#include "eng/scene/object.h"
#include "game/audio/custom_audio_source.h"

namespace nautilo {

struct AudioTrack {
  std::vector<eng::Handle<CustomAudioSource>> audios;

  int AudioCount() const { return static_cast<int>(audios.size()); }
};

}  // namespace nautilo

#pragma once
// AudioClipActivator: one keyed sound of a scene ("bgm_main", "narr_title"...).
// It knows the clip (or a picker that chooses one) and how to play it, and
// hands it to the sound manager: music cross-fades, effects play free or on
// a track. It remembers the free sounds it started so StopClip can end them.
// Lives with its scene, under the scene's AudioController, which finds it by
// key. Main thread only.
#include <string>
#include <vector>

#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "game/audio/audio_clip_picker.h"
#include "game/audio/audio_clip_play_data.h"
#include "game/audio/custom_audio_source.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct AudioClipActivatorSettings {
  // Settings of the scene's author.
  std::string activatorKey;
  // Used when no picker is set.
  AudioClipPtr clip;
  AudioClipPlayData clipData;
};

class AudioClipActivator : public eng::WithSettings<eng::Component, AudioClipActivatorSettings> {
public:
  AudioClipActivator() { wantsUpdates_ = false; }

  eng::Handle<AudioClipPicker> clipPicker;

  // Run-time state: indices of the free sounds started here, and whether a
  // looping one was among them.
  std::vector<int> soundIndexes;
  bool looping = false;

  // The picker's choice when a picker is set, else `clip`.
  AudioClipPtr GetClip();
  void PlayClip();
  void PlayClip(const AudioClipPtr& clip);
  // Queues the clip on its track; the index is not recorded.
  void AppendClip();
  // Stops the free sounds started here. Sounds placed on a track are not
  // found by index and keep playing.
  void StopClip();

protected:
  void Awake() override;
};

}  // namespace nautilo

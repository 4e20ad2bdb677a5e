/*
 * Links a picker to the activator on its object from this side; AudioClipActivator::Awake does it
 * when the picker came first.
 */
#include "game/audio/audio_clip_picker.h"

#include "eng/scene/game_object.h"
#include "game/audio/audio_clip_activator.h"

namespace nautilo {

EmptyClipListError::EmptyClipListError(const std::string& pickerType, const std::string& objectName,
                                       const std::string& listName)
    : eng::Error(pickerType + " on \"" + objectName + "\" has no clips in " + listName +
                 " to pick from; give it at least one clip") {}

void AudioClipPicker::Awake() {
  // Replaces any picker the activator already holds.
  if (auto* activator = GetComponent<AudioClipActivator>()) activator->clipPicker = this;
}

}  // namespace nautilo

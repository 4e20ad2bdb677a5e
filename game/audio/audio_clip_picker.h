#pragma once
// AudioClipPicker: a component that chooses the clip an activator on the
// same object plays, each time it plays. On creation it makes itself that
// activator's picker (scenes are built in code, so "authoring" happens when
// the builder adds it).
// Not a player: it only chooses. Lives with its object. Main thread only.
#include <string>

#include "eng/core/error.h"
#include "eng/scene/component.h"
#include "game/audio/custom_audio_source.h"

namespace nautilo {

// A picker asked for a clip while it has none to choose from: the scene set
// it up without clips. The message names the picker's object.
class EmptyClipListError : public eng::Error {
public:
  EmptyClipListError(const std::string& pickerType, const std::string& objectName, const std::string& listName);
};

class AudioClipPicker : public eng::Component {
public:
  // The clip to play now. Throws EmptyClipListError when there is nothing to pick.
  virtual AudioClipPtr GetAudioClip() = 0;

protected:
  void Awake() override;
};

}  // namespace nautilo

#pragma once
// Effect_Click: the splash under a finger. Play starts a frame task that
// plays effAudClip, makes the child "eff parent" with a sprite renderer and
// shows effectSprites[1], [2], ... for FRAME_TIME each (index 0 is the
// template's resting picture and is never shown; an array of one sprite
// shows nothing); FRAME_TIME after the last frame appeared the effect object
// destroys itself.
//
// Lives on the "Effect_Click" template (VelmoEffect::ShowEffect makes it).
// Drawn on the "WorldUI" layer, over the game's characters. Game time: the
// splash stands still while the game is paused. Main thread only.
#include <memory>
#include <vector>

#include "eng/render/sprite.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"
#include "eng/task/task.h"
#include "game/audio/custom_audio_source.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct Effect_ClickSettings {
  std::vector<std::shared_ptr<eng::Sprite>> effectSprites;
  AudioClipPtr effAudClip;
};

class Effect_Click : public eng::WithSettings<eng::Component, Effect_ClickSettings> {
public:
  Effect_Click() { wantsUpdates_ = false; }

  static constexpr int SORTING_ORDER = 10000;
  // Seconds each frame stays.
  static constexpr float FRAME_TIME = 0.04f;

  void Play();

private:
  eng::Task CPlay();
};

}  // namespace nautilo

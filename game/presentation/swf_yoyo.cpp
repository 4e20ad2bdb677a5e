/*
 * Keeps a one-shot clip going back and forth: Start prepares the controller and subscribes, then
 * each stopped event reverses and replays it.
 */
#include "game/presentation/swf_yoyo.h"

#include "eng/core/log.h"
#include "eng/scene/game_object.h"

namespace nautilo {

void SwfYoyo::Start() {
  auto* controller = GetComponent<eng::VectorClipController>();
  if (!controller) {
    eng::Log::Warning("SwfYoyo on '" + gameObject().name() + "' has no VectorClipController beside it");
    return;
  }
  controller->set_playMode(eng::ClipPlayMode::Forward);
  // The reversal hangs on the stopped event, so the clip must run out instead of looping by
  // itself.
  controller->set_loopMode(eng::ClipLoopMode::Once);
  controller->stopped.Add(this, &SwfYoyo::OnStopped);
}

// The direction is flipped before the replay because PlayFromStart begins at the start of the
// current direction.
void SwfYoyo::OnStopped(eng::VectorClipController& controller) {
  controller.set_playMode(controller.playMode() == eng::ClipPlayMode::Forward ? eng::ClipPlayMode::Backward
                                                                              : eng::ClipPlayMode::Forward);
  controller.PlayFromStart();
}

}  // namespace nautilo

/*
 * Drives the clip player beside it through lookups made anew on each call, with nothing cached.
 * Showing and hiding act on the object itself, so they work even without a controller.
 */
#include "game/presentation/swf_simple_animation.h"

#include "eng/scene/game_object.h"

namespace nautilo {

eng::VectorClipController* SwfSimpleAnimation::controller() const { return GetComponent<eng::VectorClipController>(); }

eng::VectorClip* SwfSimpleAnimation::clip() const { return GetComponent<eng::VectorClip>(); }

void SwfSimpleAnimation::Play() {
  // Activation comes first, so the object is already shown when its controller is told to play.
  gameObject().SetActive(true);
  if (eng::VectorClipController* c = controller()) c->GotoAndPlay(0);
}

void SwfSimpleAnimation::Stop() {
  gameObject().SetActive(false);
  if (eng::VectorClipController* c = controller()) c->GotoAndStop(0);
}

bool SwfSimpleAnimation::IsStopped() const {
  const eng::VectorClipController* c = controller();
  return !c || !c->isPlaying();
}

eng::ClipPlayMode SwfSimpleAnimation::PlayMode() const {
  const eng::VectorClipController* c = controller();
  // Forward stands in for a missing controller, so a mode set without one is dropped.
  return c ? c->playMode() : eng::ClipPlayMode::Forward;
}

void SwfSimpleAnimation::set_PlayMode(eng::ClipPlayMode mode) {
  if (eng::VectorClipController* c = controller()) c->set_playMode(mode);
}

}  // namespace nautilo

#pragma once
// SwfSimpleAnimation: one named alternative clip of a SwfSimpleAnimator (a
// character's "idle", "happy", "eat"). It sits on its own child object with
// the clip player (VectorClip and VectorClipController); Play shows that
// object and plays from frame 0, Stop hides it and puts the clip back on
// frame 0, stopped. The clip player is looked up when first needed, since
// an alternative that starts hidden is not awoken until it is shown.
// Main thread only.
#include <string>

#include "eng/anim/vector_clip_controller.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct SwfSimpleAnimationSettings {
  // The key the animator plays it by.
  std::string animName;
};

class SwfSimpleAnimation : public eng::WithSettings<eng::Component, SwfSimpleAnimationSettings> {
public:
  SwfSimpleAnimation() { wantsUpdates_ = false; }

  void Play();
  void Stop();
  // True when its clip is not playing (or it has no clip player).
  bool IsStopped() const;

  eng::ClipPlayMode PlayMode() const;
  void set_PlayMode(eng::ClipPlayMode mode);

  eng::VectorClipController* controller() const;
  eng::VectorClip* clip() const;
};

}  // namespace nautilo

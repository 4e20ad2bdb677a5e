/*
 * Turns a clip's frame changes into onFrameReached. The base class does the subscribing and
 * raising, and each subclass only answers, through Matches, whether the new frame counts.
 */
#include "game/presentation/swf_clip_event.h"

#include <algorithm>

#include "eng/anim/vector_clip.h"
#include "eng/core/log.h"
#include "eng/scene/game_object.h"

namespace nautilo {

void SwfClipFrameListener::Start() {
  eng::VectorClip* clip = GetComponent<eng::VectorClip>();
  if (!clip) {
    eng::Log::Warning("clip event on '" + gameObject().name() + "' has no VectorClip beside it; it never fires");
    return;
  }
  _clip = clip;
  // Bound to this component: the clip drops it if this one goes first.
  _subscription = clip->currentFrameChanged.Add([this](int f) { OnFrameChanged(f); }, this);
}

void SwfClipFrameListener::OnDestroy() {
  // The handle is empty when Start found no clip, and then there is no subscription to remove.
  if (eng::VectorClip* clip = _clip.get()) clip->currentFrameChanged.Remove(_subscription);
  _clip.reset();
}

void SwfClipFrameListener::OnFrameChanged(int frame) {
  const eng::VectorClip* clip = _clip.get();
  if (clip && Matches(frame, *clip)) onFrameReached.Invoke();
}

bool SwfClipEvent::Matches(int reached, const eng::VectorClip&) const { return reached == frame; }

// A frame listed twice still fires once per change, since the search only asks whether it is
// present; an empty list never matches.
bool SwfClipEventByFrameList::Matches(int reached, const eng::VectorClip&) const {
  return std::find(frames.begin(), frames.end(), reached) != frames.end();
}

// Frames count from 0: in a clip of 10 frames, frame 9 matches because 9 + 1 is 10.
bool SwfClipEndEvent::Matches(int reached, const eng::VectorClip& clip) const {
  return reached + 1 == clip.frameCount();
}

}  // namespace nautilo

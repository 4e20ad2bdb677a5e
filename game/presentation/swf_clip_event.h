#pragma once
// Events at chosen frames of the clip on the same object:
//   SwfClipEvent             onFrameReached when the frame becomes `frame`;
//   SwfClipEventByFrameList  when it becomes any of `frames`;
//   SwfClipEndEvent          when it becomes the last frame (frameCount - 1).
// They listen to the clip's currentFrameChanged from their first frame, so
// each fires on every pass (once per loop) and also when a goto lands on the
// frame. Each stops listening when it is destroyed, and a clip destroyed
// first takes its listeners with it: neither order leaves a callback behind.
// An object without a VectorClip is logged as a warning; nothing fires.
// Main thread only.
#include <vector>

#include "eng/event/event.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace eng {
class VectorClip;
}

namespace nautilo {

// The shared listening of the three: subscribe in Start, leave in OnDestroy.
class SwfClipFrameListener : public eng::Component {
public:
  SwfClipFrameListener() { wantsUpdates_ = false; }

  eng::Event<> onFrameReached{"clip frame reached"};

protected:
  // Whether reaching `frame` of `clip` raises onFrameReached.
  virtual bool Matches(int frame, const eng::VectorClip& clip) const = 0;
  void Start() override;
  void OnDestroy() override;

private:
  void OnFrameChanged(int frame);

  eng::Handle<eng::VectorClip> _clip;
  eng::Subscription _subscription = 0;
};

// What an instance of a template inherits (eng/scene/settings.h).
struct SwfClipEventSettings {
  int frame = 1;
};

class SwfClipEvent : public eng::WithSettings<SwfClipFrameListener, SwfClipEventSettings> {
protected:
  bool Matches(int reached, const eng::VectorClip& clip) const override;
};

// What an instance of a template inherits (eng/scene/settings.h).
struct SwfClipEventByFrameListSettings {
  std::vector<int> frames;
};

class SwfClipEventByFrameList : public eng::WithSettings<SwfClipFrameListener, SwfClipEventByFrameListSettings> {
protected:
  bool Matches(int reached, const eng::VectorClip& clip) const override;
};

class SwfClipEndEvent : public SwfClipFrameListener {
protected:
  bool Matches(int reached, const eng::VectorClip& clip) const override;
};

}  // namespace nautilo

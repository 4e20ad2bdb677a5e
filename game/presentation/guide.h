#pragma once
// Guide: the base of the tutorial hints, the looping "do it like this" hands
// and arrows a mini-game shows until the child has understood it. A guide
// runs at most one tween sequence at a time (`actionSequence`): every
// animation it starts first kills the one before, and its destruction kills
// it. The chapter games show a hint by activating its object and hide it by
// deactivating it.
//
// HandGuide adds the settings every hand shares (the picture, and the
// self-start `awakeDelay` seconds after the first activation); the concrete
// hands say what their loop is. All timings are game time: at time scale 0
// (pause) nothing moves and a pending self-start waits. Main thread only.
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/task/task.h"
#include "eng/tween/tween_handle.h"

namespace eng {
class Transform;
}

namespace nautilo {

class Guide : public eng::Component {
public:
  Guide() { wantsUpdates_ = false; }

  // The animation this guide is running (inert when none).
  eng::SequenceHandle actionSequence;

  // Stops the running animation where it is, without its completion step,
  // and forgets it. Tweens the guide started beside the sequence (tagged
  // with the guide) stop with it.
  void KillActionSequence();

protected:
  // Kills the running animation and starts building a new one, tagged with
  // this guide so that it ends with the guide.
  eng::SequenceHandle NewActionSequence();
  void OnDestroy() override { KillActionSequence(); }
};

// What an instance of a template inherits (eng/scene/settings.h).
struct HandGuideSettings {
  bool loopOnAwake = true;
  // Seconds between the first activation and the self-start.
  float awakeDelay = 1;
};

class HandGuide : public eng::WithSettings<Guide, HandGuideSettings> {
public:
  // The hand picture that is shown, moved and scaled.
  eng::Handle<eng::Transform> icon;

protected:
  void Start() override;
  // First-frame work before the self-start (drag guides collect their path
  // here); runs with loopOnAwake off too.
  virtual void OnFirstFrame() {}
  // The looping animation of this hand.
  virtual void Loop() = 0;

  // One-shot: shows the icon when `seq` starts and hides it when it ends.
  void PlayOnce(eng::SequenceHandle seq);
  // Looping with a hidden pause: hides the icon, waits `loopDelay`, starts
  // over, forever.
  void LoopHidden(eng::SequenceHandle seq, float loopDelay);
  // Looping without a pause, the icon shown from the start.
  void LoopShown(eng::SequenceHandle seq);

  // The icon, or nullptr after a warning naming the guide.
  eng::Transform* Icon() const;
  void ShowIcon(bool shown) const;

private:
  eng::Task CAwakeLoop();
};

}  // namespace nautilo

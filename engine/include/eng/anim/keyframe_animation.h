#pragma once
// KeyframeAnimation: plays a KeyframeAsset on its object. Each curve drives
// one property of the object or of a descendant found by its path:
// x / y (local position), rot (local z angle, degrees), sx / sy (local
// scale), alpha (the colour alpha of the SpriteRenderers, VectorClips,
// SkeletonAnimations and UI graphics on that object).
//
// Enabling the component plays the animation from its start (unless
// playOnEnable is off); it runs on game time times `speed` in the animation
// phase (keyframes run at order 400). Events:
//   eventFired(anim, name) and On(name): each named event of the asset,
//     when playback reaches its time (events due in the same engine frame
//     fire in time order; none is skipped);
//   ended(anim): when playback reaches the end, after that time's events;
//     once for a once-animation (which then stops on its final values), at
//     the end of every loop for a looping one.
// Curves are applied before the events of the same moment fire, so a
// handler sees the pose of that moment.
//
// Not a blender: the last curve for a property wins. A path that names no
// descendant is warned about once and skipped. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "eng/anim/keyframe_asset.h"
#include "eng/event/event.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace eng {

class Transform;

// What an instance of a template inherits (eng/scene/settings.h).
struct KeyframeAnimationSettings {
  bool playOnEnable = true;

protected:
  std::shared_ptr<KeyframeAsset> animation_;
  float speed_ = 1;
  bool loop_ = false;
};

class KeyframeAnimation : public WithSettings<Component, KeyframeAnimationSettings> {
public:
  KeyframeAnimation() { wantsUpdates_ = false; }
  ~KeyframeAnimation() override;

  const std::shared_ptr<KeyframeAsset>& animation() const { return animation_; }
  // Takes the loop flag from the asset and finds the curves' targets. On an
  // enabled component (with playOnEnable) or a playing one, the new
  // animation plays from its start.
  void set_animation(std::shared_ptr<KeyframeAsset> animation);

  float speed() const { return speed_; }
  // Negative speeds are refused with a warning.
  void set_speed(float speed);
  bool loop() const { return loop_; }
  void set_loop(bool loop) { loop_ = loop; }

  // From the start: applies the curves at time 0; events at time 0 fire on
  // the next animation step.
  void Play();
  // Stops where it is (the pose stays).
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds since the start of the current loop.
  float time() const { return static_cast<float>(time_); }
  // Seeks and applies the curves there, without firing events; later
  // playback continues from here.
  void set_time(float seconds);

  Event<KeyframeAnimation&, const std::string&> eventFired{"keyframe event"};
  Event<KeyframeAnimation&> ended{"keyframe animation ended"};
  // The handlers of the event named `eventName` (made on first use).
  Event<>& On(const std::string& eventName);

  // Advances playback by `seconds` of game time (the animation phase calls
  // it; tests may too).
  void Tick(float seconds);

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  struct Binding {
    Handle<Transform> target;
    const KeyframeCurve* curve = nullptr;
  };
  void Bind();
  void Apply(double t);
  // Fires the events due up to `t`; false when a handler freed this
  // component or took control (Play, Stop, seek, swap).
  bool FireDue(double t, uint64_t epoch, const Handle<KeyframeAnimation>& self);
  void ResetEventCursor(double t);

  bool playing_ = false;
  double time_ = 0;
  size_t nextEvent_ = 0;
  uint64_t epoch_ = 0;
  std::vector<Binding> bindings_;
  std::map<std::string, std::unique_ptr<Event<>>, std::less<>> named_;
};

}  // namespace eng

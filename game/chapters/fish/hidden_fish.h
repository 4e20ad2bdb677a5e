#pragma once
// HiddenFish: one fish hiding in the reef of the fish chapter's search game.
// The first tap makes it wriggle (a 0.2 s rotation shake, "fish") and then
// peek 0.5 units towards its gathering point in 0.3 s; taps during the
// wriggle and the peek are refused, so a quick double tap cannot send it
// off. The tap that reaches iTouchMaxCount plays "fishup" and sends it
// swimming to destPos while it fades; it raises onMove and onFinish at once
// and never takes a tap again.
//
// Lives on the root of the fish template beside its UserInput and collider;
// the template's first vector clip in the subtree is its look. Main thread
// only.
#include <memory>

#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip.h"
#include "eng/core/math.h"
#include "eng/event/event.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "game/input/user_input.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct HiddenFishSettings {
  // Taps that send the fish off.
  int iTouchMaxCount = 2;
};

class HiddenFish : public eng::WithSettings<eng::Component, HiddenFishSettings> {
public:
  HiddenFish() { wantsUpdates_ = false; }

  // Units the fish peeks out towards destPos after a tap that is not its last.
  static constexpr float PEEK_DISTANCE = 0.5f;
  static constexpr float PEEK_TIME = 0.3f;
  static constexpr float SHAKE_TIME = 0.2f;

  // Found on creation when the builder left them unset.
  eng::Handle<UserInput> userInput;
  eng::Handle<eng::VectorClip> swfClip;

  // World point the fish swims to when found.
  eng::Vec3 destPos{0, 0, 0};
  int iTouchCurCount = 0;
  bool bCanTouch = true;

  eng::Event<> onMove{"HiddenFish.onMove"};
  eng::Event<> onFinish{"HiddenFish.onFinish"};

  void Init(std::shared_ptr<eng::ClipAsset> clip, eng::Vec3 destination, int touchCount);
  void OnReleasedFish(const UserInputEventData& data);
  // The peek after a wriggle: taps are taken again once it has moved.
  void MakeAppearacne();
  void MoveToDestination();

protected:
  void Awake() override;

private:
  void PlayKey(const char* key) const;
};

}  // namespace nautilo

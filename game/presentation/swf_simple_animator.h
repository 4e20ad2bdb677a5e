#pragma once
// SwfSimpleAnimator: a named set of alternative clips on a character, one
// shown at a time. On creation it collects every SwfSimpleAnimation below
// it (hidden ones too, in hierarchy order) and takes the first whose own
// object is shown as the current one. Play(name) stops the current one and
// plays the first with that animName; an unknown name leaves nothing
// playing (curAnim none), and Stop / IsStopped then do nothing and report
// stopped. Main thread only.
#include <string_view>
#include <vector>

#include "eng/scene/component.h"
#include "game/presentation/swf_simple_animation.h"

namespace nautilo {

class SwfSimpleAnimator : public eng::Component {
public:
  SwfSimpleAnimator() { wantsUpdates_ = false; }

  void Play(std::string_view animName);
  void Stop();
  bool IsStopped() const;
  // The first animation named `animName`, or nullptr.
  SwfSimpleAnimation* GetAnim(std::string_view animName) const;

  SwfSimpleAnimation* curAnim() const { return curAnim_.get(); }
  // The animations still alive, in hierarchy order.
  std::vector<SwfSimpleAnimation*> animations() const;

protected:
  void Awake() override;

private:
  std::vector<eng::Handle<SwfSimpleAnimation>> animations_;
  eng::Handle<SwfSimpleAnimation> curAnim_;
};

}  // namespace nautilo

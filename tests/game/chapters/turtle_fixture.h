#pragma once
// The turtle games' fixture: the whale fixture's headless app and counting
// sounds, plus turtles (a body that pulses, an animator under it with its
// named clips) and a record of when a key sounded.
#include <string>
#include <vector>

#include "eng/core/time.h"
#include "eng/scene/game_object.h"
#include "game/presentation/swf_simple_animation.h"
#include "game/presentation/swf_simple_animator.h"
#include "whale_fixture.h"

namespace turtle_test {

using whale_test::kFrame;

class TurtleTest : public whale_test::WhaleTest {
protected:
  ~TurtleTest() override { eng::Time::setTimeScale(1); }

  // An animator on `parent` with one child clip object per name.
  static nautilo::SwfSimpleAnimator* Animator(eng::GameObject& parent, const std::vector<std::string>& anims) {
    for (const std::string& name : anims) {
      eng::GameObject* clip = eng::GameObject::Create(name, &parent.transform());
      clip->AddComponent<nautilo::SwfSimpleAnimation>()->animName = name;
      clip->SetActive(false);
    }
    return parent.AddComponent<nautilo::SwfSimpleAnimator>();
  }
  static const char* Current(const nautilo::SwfSimpleAnimator& anim) {
    return anim.curAnim() ? anim.curAnim()->animName.c_str() : "";
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 30 + 0.5f)); }
  // Runs `frames` frames and returns the game times at which `key` sounded.
  std::vector<float> SoundTimes(const std::string& key, int frames) {
    std::vector<float> at;
    for (int i = 0; i < frames; ++i) {
      const int before = played[key];
      Frames(1);
      for (int n = before; n < played[key]; ++n) at.push_back(eng::Time::time());
    }
    return at;
  }
};

}  // namespace turtle_test

// The keyframe animation component: curves on the object and named
// children, events at chosen times and at the end, loop and speed.
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "eng/render/sprite_renderer.h"

namespace {

using eng::KeyframeAnimation;

// A one-second animation is played on a small Popup, Star, Glow hierarchy, and the tests read back
// transforms, alpha and a text log of fired events. The clock moves 1/30 s per frame, so 15 frames
// reach the middle keys and 30 the end. The events are listed from last to first on purpose of the
// order checks: the log must still read Begin, Half, OnEnd.
const char* kPop = R"({ "duration": 1.0, "loop": false,
  "curves": [ { "path": "", "property": "x", "keys": [ [0, 0], [1, 2] ] },
              { "path": "", "property": "sy", "keys": [ [0, 1], [0.5, 3], [1, 2] ] },
              { "path": "Star", "property": "alpha", "keys": [ [0, 0], [0.5, 1] ] },
              { "path": "Star/Glow", "property": "rot", "keys": [ [0, 0], [1, 90] ] } ],
  "events": [ { "t": 1.0, "name": "OnEnd" }, { "t": 0.5, "name": "Half" }, { "t": 0, "name": "Begin" } ] })";

// The base class builds the engine first, so these initialisers already have one to create objects
// in. Their order matters too, as each child needs its parent's transform.
class Keyframes : public anim_test::AnimTest {
protected:
  eng::GameObject* go = eng::GameObject::Create("Popup");
  eng::GameObject* star = eng::GameObject::Create("Star", &go->transform());
  eng::GameObject* glow = eng::GameObject::Create("Glow", &star->transform());
  eng::SpriteRenderer* starSprite = star->AddComponent<eng::SpriteRenderer>();
  // Star carries a vector clip beside its sprite renderer so that one alpha curve can be checked
  // on both.
  eng::VectorClip* starClip = star->AddComponent<eng::VectorClip>();
  std::string log;

  KeyframeAnimation* Add(const char* json = kPop) {
    auto* k = go->AddComponent<KeyframeAnimation>();
    // Both handlers are attached before the animation is set, so nothing fired from its start
    // onwards can be missed in the log.
    k->eventFired.Add([this](KeyframeAnimation&, const std::string& name) { log += name + " "; });
    k->ended.Add([this](KeyframeAnimation&) { log += "ended "; });
    k->set_animation(anim_test::KeyframesFromJson(json, "Anim/pop.anim.json"));
    return k;
  }
  float X() const { return go->transform().localPosition().x; }
};

TEST_F(Keyframes, PlaysWhenEnabledAndCurvesReachTheirValues) {
  KeyframeAnimation* k = Add();
  EXPECT_TRUE(k->isPlaying());
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_FLOAT_EQ(starSprite->color().a, 0);  // time 0 applies at once
  Frames(15);
  EXPECT_NEAR(X(), 1, 1e-4);
  EXPECT_NEAR(go->transform().localScale().y, 3, 1e-4);
  EXPECT_NEAR(starSprite->color().a, 1, 1e-4);
  EXPECT_NEAR(starClip->alpha(), 1, 1e-4);
  EXPECT_EQ(log, "Begin Half ");
  Frames(15);
  EXPECT_NEAR(X(), 2, 1e-5);
  EXPECT_NEAR(go->transform().localScale().y, 2, 1e-5);
  EXPECT_NEAR(glow->transform().localEulerAngles().z, 90, 1e-3);
  EXPECT_EQ(log, "Begin Half OnEnd ended ");
  EXPECT_FALSE(k->isPlaying());
  Frames(30);
  EXPECT_EQ(log, "Begin Half OnEnd ended ");  // once only
  EXPECT_NEAR(X(), 2, 1e-5);
}

TEST_F(Keyframes, NamedHandlersAreCalledByEventName) {
  int ends = 0, halves = 0;
  KeyframeAnimation* k = Add();
  k->On("OnEnd").Add([&] { ++ends; });
  k->On("Half").Add([&] { ++halves; });
  k->On("Unused").Add([&] { ADD_FAILURE() << "no such event in the animation"; });
  // Runs 10 frames past the end, so a handler called a second time would show in the counts.
  Frames(40);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(halves, 1);
}

TEST_F(Keyframes, EventsDueInOneFrameFireInTimeOrder) {
  KeyframeAnimation* k = Add();
  // 30 times 1/30 s is the full second, so all three events and the end fall due in one step.
  k->set_speed(30);  // the whole second in one engine frame
  Frame();
  EXPECT_EQ(log, "Begin Half OnEnd ended ");
  EXPECT_NEAR(X(), 2, 1e-5);
}

TEST_F(Keyframes, LoopingAnimationEndsEveryLoop) {
  KeyframeAnimation* k = Add();
  k->set_loop(true);
  // Two full loops and half of a third: x is back at 2 * 0.5 = 1, and the third OnEnd is not yet
  // due.
  Frames(75);  // 2.5 s
  EXPECT_EQ(log, "Begin Half OnEnd ended Begin Half OnEnd ended Begin Half ");
  EXPECT_TRUE(k->isPlaying());
  EXPECT_NEAR(X(), 1, 1e-3);
}

TEST_F(Keyframes, SpeedAndTimeScaleScaleItsTime) {
  KeyframeAnimation* k = Add();
  k->set_speed(2);
  Frames(8);  // 0.533 s of animation
  EXPECT_EQ(log, "Begin Half ");
  eng::Time::setTimeScale(0);
  float t = k->time();
  Frames(10);
  EXPECT_FLOAT_EQ(k->time(), t);
  eng::Time::setTimeScale(1);
  // With the 8 frames before the pause this makes 15 at double speed, exactly 1 s; the paused
  // frames add nothing.
  Frames(7);
  EXPECT_EQ(log, "Begin Half OnEnd ended ");
  // A negative speed is refused and the previous value stays.
  k->set_speed(-1);
  EXPECT_FLOAT_EQ(k->speed(), 2);
}

TEST_F(Keyframes, ReEnablingPlaysFromTheStart) {
  KeyframeAnimation* k = Add();
  Frames(20);
  k->set_enabled(false);
  Frames(5);
  EXPECT_NEAR(X(), 2 * 20 / 30.0f, 1e-3);  // paused while disabled
  log.clear();
  k->set_enabled(true);
  // Time 0 is applied by the enabling itself, before any frame runs.
  EXPECT_FLOAT_EQ(X(), 0);
  Frames(30);
  EXPECT_EQ(log, "Begin Half OnEnd ended ");
  // Without playOnEnable it waits for Play().
  k->playOnEnable = false;
  k->set_enabled(false);
  k->set_enabled(true);
  EXPECT_FALSE(k->isPlaying());
  k->Play();
  EXPECT_TRUE(k->isPlaying());
}

TEST_F(Keyframes, SeekingAppliesWithoutFiringEvents) {
  KeyframeAnimation* k = Add();
  k->set_time(0.75f);
  EXPECT_NEAR(X(), 1.5, 1e-4);
  log.clear();
  // 0.75 s plus 8/30 s is 1.017 s, just past the end; 7 frames would stop at 0.983 s.
  Frames(8);
  EXPECT_EQ(log, "OnEnd ended ");  // Begin and Half were behind the seek point
}

TEST_F(Keyframes, HandlerThatStopsItEndsTheStep) {
  KeyframeAnimation* k = Add();
  // OnEnd is due in this same step, yet neither it nor the ended signal may follow once a handler
  // has stopped the animation.
  k->On("Half").Add([&] { k->Stop(); });
  k->set_speed(30);
  Frame();
  EXPECT_EQ(log, "Begin Half ");
  EXPECT_FALSE(k->isPlaying());
  Frames(5);
  EXPECT_EQ(log, "Begin Half ");
}

TEST_F(Keyframes, MissingChildIsWarnedAboutAndSkipped) {
  // Detached before the animation is set, so the path "Star/Glow" finds nothing. Only that curve
  // is lost; the others run to the end.
  glow->transform().SetParent(nullptr);
  KeyframeAnimation* k = Add();
  EXPECT_GE(logs.Count(eng::LogLevel::Warning, "\"Star/Glow\""), 1) << logs.Dump();
  Frames(30);
  EXPECT_FALSE(k->isPlaying());
  EXPECT_NEAR(X(), 2, 1e-5);
  EXPECT_NEAR(glow->transform().localEulerAngles().z, 0, 1e-4);
  EXPECT_EQ(logs.Errors(), 0);
}

TEST(KeyframeAsset, BadCurvesAndEventsAreDroppedWithWarnings) {
  testing_support::LogCapture logs;
  auto a = anim_test::KeyframesFromJson(R"({ "duration": 2,
    "curves": [ { "path": "", "property": "colour", "keys": [ [0, 1] ] },
                { "path": "", "property": "y", "keys": [ [1, 5], [0, 1], [0.5], "x" ] },
                { "path": "", "property": "x" } ],
    "events": [ { "t": 0.5 }, { "t": 3, "name": "Late" }, { "t": 1, "name": "Mid" } ] })",
                                        "Anim/odd.anim.json");
  ASSERT_EQ(a->curves.size(), 1u);
  ASSERT_EQ(a->curves[0].keys.size(), 2u);
  EXPECT_FLOAT_EQ(a->curves[0].keys[0].t, 0);  // sorted by time
  // The event without a name is dropped, while "Late", placed after the 2 s duration, draws a
  // warning but is kept.
  ASSERT_EQ(a->events.size(), 2u);
  EXPECT_EQ(a->events[0].name, "Mid");
  EXPECT_GE(logs.Count(eng::LogLevel::Warning, "Anim/odd.anim.json"), 6) << logs.Dump();
  EXPECT_TRUE(logs.Contains("\"Late\""));
  EXPECT_THROW(anim_test::KeyframesFromJson("[]", "Anim/list.anim.json"), eng::ResourceError);
}

}  // namespace

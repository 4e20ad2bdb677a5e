// The clip player: frame stepping on game time, loop and play modes, the
// three events, controls, sequences, asset swaps and run-time changes.
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "eng/scene/world.h"

namespace {

using eng::ClipLoopMode;
using eng::ClipPlayMode;
using eng::VectorClip;
using eng::VectorClipController;

class ClipPlayer : public anim_test::AnimTest {
protected:
  eng::GameObject* go = eng::GameObject::Create("Whale");
  VectorClipController* ctrl = nullptr;
  std::string events;

  void Make(int frames, float rate = 30, const std::vector<std::string>& sequences = {}) {
    ctrl = eng::AddClipPlayer(*go, anim_test::CountingClip(frames, rate, sequences));
    Record();
  }
  // Records "f<frame>" for every frame change, "R" for rewound, "S" for stopped.
  void Record() {
    ctrl->clip()->currentFrameChanged.Add([this](int f) { events += "f" + std::to_string(f) + " "; });
    ctrl->rewound.Add([this](VectorClipController&) { events += "R "; });
    ctrl->stopped.Add([this](VectorClipController&) { events += "S "; });
  }
  // Runs n frames and returns what happened in each, separated by "|".
  std::string Run(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
      events.clear();
      Frame();
      if (!events.empty()) events.pop_back();
      out += (i ? "|" : "") + events;
    }
    return out;
  }
};

TEST_F(ClipPlayer, EventsPerFrameInBothPlayModesAndAtHalfAndDoubleRate) {
  struct Case {
    ClipPlayMode mode;
    ClipLoopMode loop;
    float rate;
    int frames;
    std::string expected;
  };
  using M = ClipPlayMode;
  using L = ClipLoopMode;
  const Case cases[] = {
      {M::Forward, L::Loop, 1, 9, "f1|f2|f3|f0 R|f1|f2|f3|f0 R|f1"},
      {M::Forward, L::Once, 1, 6, "f1|f2|f3|S||"},
      {M::Backward, L::Loop, 1, 6, "f2|f1|f0|f3 R|f2|f1"},
      {M::Backward, L::Once, 1, 5, "f2|f1|f0|S|"},
      {M::Forward, L::Loop, 2, 4, "f1 f2|f3 f0 R|f1 f2|f3 f0 R"},
      {M::Forward, L::Once, 2, 3, "f1 f2|f3 S|"},
      {M::Backward, L::Loop, 2, 3, "f2 f1|f0 f3 R|f2 f1"},
      {M::Forward, L::Loop, 0.5f, 9, "|f1||f2||f3||f0 R|"},
      {M::Forward, L::Once, 0.5f, 10, "|f1||f2||f3||S||"},
      {M::Backward, L::Once, 0.5f, 8, "|f2||f1||f0||S"},
  };
  for (const Case& c : cases) {
    eng::GameObject* obj = eng::GameObject::Create("clip");
    ctrl = eng::AddClipPlayer(*obj, anim_test::CountingClip(4));
    Record();
    ctrl->set_playMode(c.mode);
    ctrl->set_loopMode(c.loop);
    ctrl->set_playbackRate(c.rate);
    ctrl->Rewind();  // backward starts on the last frame
    events.clear();
    ctrl->Play();
    EXPECT_EQ(Run(c.frames), c.expected) << "mode " << int(c.mode) << " loop " << int(c.loop) << " rate " << c.rate;
    EXPECT_EQ(ctrl->isPlaying(), c.loop == L::Loop);
    eng::Destroy(obj);
    Frame();
  }
}

TEST_F(ClipPlayer, EveryFramePassedAfterAStallIsShown) {
  Make(24, 30);
  ctrl->set_loopMode(ClipLoopMode::Loop);
  ctrl->Play();
  // A stall: one engine frame of a third of a second (the longest step game
  // time takes) owes ten clip frames; each is reported in turn.
  clock.Advance(1.0 / 3.0);
  events.clear();
  engine.RunFrame();
  EXPECT_EQ(events, "f1 f2 f3 f4 f5 f6 f7 f8 f9 f10 ");
  EXPECT_EQ(ctrl->currentFrame(), 10);
}

TEST_F(ClipPlayer, FrameRateOfTheAssetAndGameTimeDrivePlayback) {
  Make(10, 15);  // 15 fps: one clip frame every second engine frame
  ctrl->Play();
  EXPECT_EQ(Run(4), "|f1||f2");
  eng::Time::setTimeScale(0);  // paused game: the clip freezes
  EXPECT_EQ(Run(6), "|||||");
  EXPECT_TRUE(ctrl->isPlaying());
  eng::Time::setTimeScale(2);
  EXPECT_EQ(Run(2), "f3|f4");
  eng::Time::setTimeScale(1);
  ctrl->set_playbackRate(0);
  EXPECT_EQ(Run(3), "||");
  ctrl->set_playbackRate(-1);  // refused: direction is the play mode's job
  EXPECT_FLOAT_EQ(ctrl->playbackRate(), 0);
  EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "playback rate"), 1);
}

TEST_F(ClipPlayer, StopPausesAndPlayResumesFromTheCurrentFrame) {
  Make(6);
  ctrl->Play();
  Run(2);
  ctrl->Stop();
  EXPECT_EQ(Run(3), "||");
  EXPECT_FALSE(ctrl->isPlaying());
  EXPECT_EQ(ctrl->currentFrame(), 2);
  ctrl->Play();
  ctrl->Play();  // a second call changes nothing
  EXPECT_EQ(Run(2), "f3|f4");
  // PlayFromStart goes back to frame 0 first (a change, so an event).
  events.clear();
  ctrl->PlayFromStart();
  EXPECT_EQ(events, "f0 ");
  EXPECT_EQ(Run(1), "f1");
}

TEST_F(ClipPlayer, GotoAndStepFollowThePlaybackRules) {
  Make(5);
  ctrl->set_loopMode(ClipLoopMode::Loop);
  ctrl->GotoAndStop(3);
  EXPECT_EQ(events, "f3 ");
  EXPECT_FALSE(ctrl->isPlaying());
  ctrl->GotoAndStop(3);   // same frame: no event
  ctrl->GotoAndStop(99);  // clamped to the last frame
  EXPECT_EQ(ctrl->currentFrame(), 4);
  EXPECT_EQ(events, "f3 f4 ");
  events.clear();
  ctrl->Step(2);  // past the end of a looping clip: wraps
  EXPECT_EQ(events, "f0 R f1 ");
  events.clear();
  ctrl->Step(-2);  // against the play direction, wrapping the other way
  EXPECT_EQ(events, "f0 f4 R ");
  events.clear();
  ctrl->set_loopMode(ClipLoopMode::Once);
  ctrl->Step(3);  // a stopped once-clip clamps at the end, no stopped event
  EXPECT_EQ(events, "");
  ctrl->GotoAndPlay(1);
  EXPECT_TRUE(ctrl->isPlaying());
  events.clear();
  EXPECT_EQ(Run(4), "f2|f3|f4|S");
  ctrl->set_currentFrame(2);
  EXPECT_EQ(ctrl->currentFrame(), 2);
  EXPECT_FALSE(ctrl->isPlaying());
}

TEST_F(ClipPlayer, SequencesPlayANamedRange) {
  Make(10, 30, {"swim:2:4", "blink:7:8"});
  ctrl->set_loopMode(ClipLoopMode::Loop);
  EXPECT_TRUE(ctrl->PlaySequence("swim"));
  EXPECT_EQ(events, "f2 ");
  EXPECT_EQ(ctrl->sequence(), "swim");
  EXPECT_EQ(ctrl->rangeStart(), 2);
  EXPECT_EQ(ctrl->rangeEnd(), 4);
  EXPECT_EQ(Run(5), "f3|f4|f2 R|f3|f4");
  // Backward inside the range starts at its end.
  ctrl->set_playMode(ClipPlayMode::Backward);
  ctrl->set_loopMode(ClipLoopMode::Once);
  EXPECT_TRUE(ctrl->PlaySequence("blink"));
  EXPECT_EQ(Run(3), "f7|S|");
  EXPECT_EQ(ctrl->currentFrame(), 7);
  // Unknown names are errors naming the clip; nothing changes.
  EXPECT_FALSE(ctrl->PlaySequence("dance"));
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "\"dance\""), 1);
  EXPECT_TRUE(logs.Contains("counting.clip.json"));
  EXPECT_EQ(ctrl->sequence(), "blink");
  // A goto outside the range returns to the whole clip.
  ctrl->GotoAndStop(0);
  EXPECT_EQ(ctrl->sequence(), "");
  EXPECT_EQ(ctrl->rangeEnd(), 9);
}

TEST_F(ClipPlayer, AssetSwapAtRunTimeShowsFrameZeroOfTheNewClip) {
  Make(4);
  ctrl->set_loopMode(ClipLoopMode::Loop);
  ctrl->SetSequence("none");  // logged, ignored
  ctrl->Play();
  Run(2);
  events.clear();
  auto other = anim_test::CountingClip(6, 30, {"tail:3:5"}, "other.clip.json");
  ctrl->clip()->set_clip(other);
  EXPECT_EQ(events, "f0 ");
  EXPECT_EQ(ctrl->frameCount(), 6);
  EXPECT_TRUE(ctrl->isPlaying());
  EXPECT_EQ(Run(7), "f1|f2|f3|f4|f5|f0 R|f1");
  // A sequence of the old asset does not survive a swap.
  EXPECT_TRUE(ctrl->PlaySequence("tail"));
  ctrl->clip()->set_clip(anim_test::CountingClip(8));
  EXPECT_EQ(ctrl->rangeEnd(), 7);
  EXPECT_EQ(ctrl->sequence(), "");
}

TEST_F(ClipPlayer, YoyoFromTheStoppedEventPlaysBackAndForth) {
  Make(4);
  ctrl->stopped.Add([](VectorClipController& c) {
    c.set_playMode(c.playMode() == ClipPlayMode::Forward ? ClipPlayMode::Backward : ClipPlayMode::Forward);
    c.PlayFromStart();
  });
  ctrl->Play();
  EXPECT_EQ(Run(10), "f1|f2|f3|S|f2|f1|f0|S|f1|f2");
}

TEST_F(ClipPlayer, HandlerThatDestroysTheObjectIsSafe) {
  Make(10);
  ctrl->set_playbackRate(3);
  ctrl->clip()->currentFrameChanged.Add([this](int f) {
    if (f == 2) eng::Destroy(go);
  });
  eng::Handle<VectorClipController> handle(ctrl);
  ctrl->Play();
  events.clear();
  Frame();
  // Destruction waits for the end of the frame: the frames due still show.
  EXPECT_EQ(events, "f1 f2 f3 ");
  EXPECT_FALSE(handle);
  events.clear();
  Frames(3);
  EXPECT_EQ(events, "");
  EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(ClipPlayer, ComponentsAddedAndRemovedAtRunTime) {
  Make(5);
  ctrl->autoPlay = true;
  ctrl->Play();
  Run(1);
  eng::RemoveClipPlayer(*go);
  Frame();  // the removal takes effect at the end of the frame
  EXPECT_EQ(go->GetComponent<VectorClip>(), nullptr);
  EXPECT_EQ(go->GetComponent<VectorClipController>(), nullptr);
  // A fresh player on the same object: autoPlay starts it on its first enable.
  auto* c = go->AddComponent<VectorClip>();
  c->set_clip(anim_test::CountingClip(3));
  auto* second = go->AddComponent<VectorClipController>();
  EXPECT_FALSE(second->isPlaying());
  second->autoPlay = true;
  second->set_enabled(false);
  second->set_enabled(true);
  EXPECT_TRUE(second->isPlaying());
  Frames(2);
  EXPECT_EQ(c->currentFrame(), 2);
  // Disabling the controller pauses it; so does deactivating the object.
  second->GotoAndPlay(0);
  second->set_enabled(false);
  Frames(2);
  EXPECT_EQ(c->currentFrame(), 0);
  second->set_enabled(true);
  go->SetActive(false);
  Frames(2);
  EXPECT_EQ(c->currentFrame(), 0);
  go->SetActive(true);
  Frames(1);
  EXPECT_EQ(c->currentFrame(), 1);
  // A controller without a clip does nothing, and says so nowhere.
  eng::GameObject* bare = eng::GameObject::Create("bare");
  auto* lone = bare->AddComponent<VectorClipController>();
  lone->Play();
  lone->Step(3);
  Frames(2);
  EXPECT_EQ(lone->frameCount(), 0);
  EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(ClipPlayer, RenderObjectStyleSwapInOneFrameFindsTheNewClip) {
  Make(4);
  eng::RemoveClipPlayer(*go);
  // Same frame: the old components are still there, pending removal.
  VectorClipController* fresh = eng::AddClipPlayer(*go, anim_test::CountingClip(7));
  EXPECT_EQ(fresh->frameCount(), 7);
  fresh->Play();
  Frames(3);
  EXPECT_EQ(fresh->currentFrame(), 3);
  EXPECT_EQ(go->GetComponents<VectorClip>().size(), 1u);
}

}  // namespace

/*
 * Checks the game's shared helpers on a clock that moves 1/32 s per frame, so frame counts and
 * alphas compare exactly. Fades and delayed callbacks run as tasks of the one Util object; a fade
 * shares its cover, isFading flag and end action with the next request, which turns the running
 * fade round. InNextFrame makes a request inside a frame, where the fade takes its first step
 * within the call. The collider tests use Build to stack objects at one spot and compare the
 * chosen one. Tests that change the time scale or screen density put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "eng/core/device.h"
#include "eng/core/error.h"
#include "eng/render/camera.h"
#include "eng/render/sorting_group.h"
#include "eng/render/texture.h"
#include "eng/ui/canvas.h"
#include "eng/ui/image.h"
#include "game/core/build_settings.h"
#include "game/core/life_time_event.h"
#include "game/core/util.h"
#include "game/core/visual_bounds.h"
#include "util_fixture.h"

namespace {

using core_test::CoreTest;
using nautilo::Util;

class UtilFadeTest : public CoreTest {
protected:
  // Initialised after the CoreTest constructor has reset the run, so this is the new run's Util
  // and not one left by an earlier test.
  Util* util = Util::Instance();
  float CoverAlpha() { return util->fadeDarkObj->alpha(); }
};

TEST_F(UtilFadeTest, CoverIsAClearBlackOverlayAboveEverythingThatLetsTouchesThrough) {
  eng::Image* cover = util->fadeDarkObj.get();
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->gameObject().name(), "Dark Canvas");
  EXPECT_EQ(cover->transform().parent(), &util->transform());
  // The persistent scene keeps the cover and any running fade alive when scenes are unloaded.
  EXPECT_TRUE(util->gameObject().scene()->isPersistent());
  EXPECT_EQ(cover->color(), eng::Color(0, 0, 0, 0));
  EXPECT_FALSE(cover->raycastTarget);
  auto* canvas = cover->gameObject().GetComponent<eng::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->isOverlay());
  EXPECT_EQ(canvas->sortingLayerName(), "ScreenSpaceOverlay");
  EXPECT_EQ(canvas->sortingOrder(), INT_MAX);
}

TEST_F(UtilFadeTest, FadeOutReachesBlackAfterItsTimeAndCallsItsActionOnce) {
  int calls = 0, calledAt = -1;
  InNextFrame([&] {
    util->FadeOut(Util::DEFAULT_FADE_TIME, [&] {
      ++calls;
      calledAt = eng::Time::frameCount();
    });
  });
  EXPECT_TRUE(util->isFading);
  EXPECT_FLOAT_EQ(CoverAlpha(), 1.0f / 32);  // the first step ran inside the call
  Frames(40);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledAt, 32);  // 32 steps of 1/32 s
  EXPECT_FLOAT_EQ(CoverAlpha(), 1.0f);
  EXPECT_FALSE(util->isFading);
}

// FadeOut(1, a) in frame 1, FadeIn(1, b) in frame k: the cover turns back
// from (k-1)/32 and is clear again k-2 frames later.
struct TurnCase {
  int fadeInFrame;
  // For k = 17 the cover stands at 16/32; frame 17 takes it to 15/32 and frame 32 to 0, which is
  // frame 2k - 2.
  int clearAtFrame;
};
class UtilFadeTurnTest : public UtilFadeTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(UtilFadeTurnTest, TurningRoundDropsTheEarlierEndAction) {
  const TurnCase c = GetParam();
  int a = 0, b = 0, bAt = -1;
  float peak = 0, alphaAtB = -1;
  InNextFrame([&] { util->FadeOut(1, [&] { ++a; }); });
  peak = CoverAlpha();
  // Stops one frame short, because InNextFrame advances the clock itself and must land on
  // fadeInFrame.
  while (eng::Time::frameCount() < c.fadeInFrame - 1) {
    Frame();
    peak = std::max(peak, CoverAlpha());
  }
  InNextFrame([&] {
    util->FadeIn(1, [&] {
      ++b;
      bAt = eng::Time::frameCount();
      alphaAtB = CoverAlpha();
    });
  });
  // Well past frame 32, when the dropped fade out would have called its action.
  Frames(80);
  EXPECT_FLOAT_EQ(peak, (c.fadeInFrame - 1) / 32.0f);
  EXPECT_EQ(a, 0) << "the replaced end action must never run";
  EXPECT_EQ(b, 1);
  EXPECT_EQ(bAt, c.clearAtFrame);
  EXPECT_FLOAT_EQ(alphaAtB, 0.0f);
  EXPECT_FALSE(util->isFading);
}

INSTANTIATE_TEST_SUITE_P(Frames, UtilFadeTurnTest, ::testing::Values(TurnCase{2, 2}, TurnCase{3, 4}, TurnCase{17, 32}),
                         [](const ::testing::TestParamInfo<TurnCase>& p) {
  return "FadeInInFrame" + std::to_string(p.param.fadeInFrame);
});

TEST_F(UtilFadeTest, FadeInOnAClearScreenCallsItsActionInsideTheCall) {
  Frames(2);
  int calls = 0;
  // With nothing left to fade, the end action runs before FadeIn returns; callers must have their
  // state ready before the call.
  util->FadeIn(Util::DEFAULT_FADE_TIME, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(util->isFading);
  Frames(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(UtilFadeTest, FadesStandStillAtTimeScaleZero) {
  int calls = 0;
  InNextFrame([&] { util->FadeOut(1, [&] { ++calls; }); });
  // One step in the frame of the call and seven here make 8/32.
  Frames(7);
  const float before = CoverAlpha();
  EXPECT_FLOAT_EQ(before, 8.0f / 32);
  eng::Time::setTimeScale(0);
  Frames(100);
  EXPECT_FLOAT_EQ(CoverAlpha(), before);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(util->isFading);
  eng::Time::setTimeScale(1);
  // The remaining 24 steps to 32, with nothing made up for the 100 paused frames.
  Frames(24);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(CoverAlpha(), 1.0f);
}

TEST_F(UtilFadeTest, AZeroOrNegativeFadeTimeEndsAtOnceEvenWhilePaused) {
  // 1/0 x a paused frame's zero delta would be NaN and the fade would never end.
  for (float fadeTime : {0.0f, -1.0f}) {
    SCOPED_TRACE(fadeTime);
    eng::Time::setTimeScale(0);
    int out = 0, in = 0;
    // At time scale 0 no frame would move the cover, so both fades must finish inside their calls.
    util->FadeOut(fadeTime, [&] { ++out; });
    EXPECT_EQ(out, 1);
    EXPECT_FLOAT_EQ(CoverAlpha(), 1.0f);
    util->FadeIn(fadeTime, [&] { ++in; });
    EXPECT_EQ(in, 1);
    EXPECT_FLOAT_EQ(CoverAlpha(), 0.0f);
    EXPECT_FALSE(util->isFading);
  }
  eng::Time::setTimeScale(1);
}

TEST_F(UtilFadeTest, AnEndActionMayStartTheNextFade) {
  std::vector<std::string> order;
  InNextFrame([&] {
    // 0.25 s is 8 steps of 1/8, so black comes in frame 8. The new fade takes its first step
    // there, to 7/8, and needs seven more frames.
    util->FadeOut(0.25f, [&] {
      order.push_back("out@" + std::to_string(eng::Time::frameCount()));
      util->FadeIn(0.25f, [&] { order.push_back("in@" + std::to_string(eng::Time::frameCount())); });
    });
  });
  Frames(30);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], "out@8");
  EXPECT_EQ(order[1], "in@15");  // its first step ran inside the call, in frame 8
  EXPECT_FLOAT_EQ(CoverAlpha(), 0.0f);
}

TEST_F(UtilFadeTest, AFadeTaskThatWasStoppedOrThrewDoesNotBlockLaterFades) {
  InNextFrame([&] { util->FadeOut(1, nullptr); });
  Frames(3);
  // Stops the task after four steps, at 4/32, with isFading still set. The next request must not
  // take the flag as proof of a running task.
  util->StopAllTasks();
  ASSERT_TRUE(util->isFading) << "the stopped task could not clear it";
  int calls = 0;
  // A step of this fade is 1/8, as much as the cover has left, so it is clear in its first frame.
  InNextFrame([&] { util->FadeIn(0.25f, [&] { ++calls; }); });
  Frames(4);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(CoverAlpha(), 0.0f);
  EXPECT_FALSE(util->isFading);

  // The exception is logged and does not leave FadeOut. The cover is black afterwards, so the next
  // fade takes its full 8 frames.
  util->FadeOut(0, [] { throw eng::Error("end action failed"); });
  EXPECT_GE(logs.Count(eng::LogLevel::Error, "end action failed"), 1) << logs.Dump();
  InNextFrame([&] { util->FadeIn(0.25f, [&] { ++calls; }); });
  Frames(10);
  EXPECT_EQ(calls, 2);
}

TEST_F(UtilFadeTest, AFadeStartedByAnImmediateEndActionIsTheOneThatRuns) {
  int outCalls = 0;
  // Clear screen: FadeIn ends inside the call and its action starts a fade out.
  util->FadeIn(1, [&] { util->FadeOut(0.25f, [&] { ++outCalls; }); });
  // The outer FadeIn ends after its action has begun the new fade, and must not clear the flag
  // that fade has set.
  EXPECT_TRUE(util->isFading);
  // The fade out was started outside a frame and has no step yet; three frames bring it to 3/8.
  Frames(3);
  // A second request must turn the running fade, not start a second task.
  int inCalls = 0, inAt = -1;
  InNextFrame([&] {
    util->FadeIn(0.25f, [&] {
      ++inCalls;
      inAt = eng::Time::frameCount();
    });
  });
  Frames(10);
  EXPECT_EQ(outCalls, 0);
  EXPECT_EQ(inCalls, 1);
  // From 3/8 down by 1/8 a frame, from frame 4's task step on: one task, not two.
  EXPECT_EQ(inAt, 6);
  EXPECT_FLOAT_EQ(CoverAlpha(), 0.0f);
}

// --- delayed callbacks

TEST_F(CoreTest, DelayCallbackOfZeroRunsOnTheNextFrameNeverInsideTheCall) {
  Frames(3);
  int calls = 0, at = -1;
  Util::Instance()->DelayCallback(0, [&] {
    ++calls;
    at = eng::Time::frameCount();
  });
  EXPECT_EQ(calls, 0);
  Frames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(at, 4);
}

TEST_F(CoreTest, DelayCallbackWaitsGameTimeAndStandsStillWhilePaused) {
  int calls = 0, at = -1;
  Util::Instance()->DelayCallback(0.5f, [&] {
    ++calls;
    at = eng::Time::frameCount();
  });
  // 8 of the 16 frames that make 0.5 s; the 50 paused ones add nothing.
  Frames(8);
  eng::Time::setTimeScale(0);
  Frames(50);
  EXPECT_EQ(calls, 0);
  eng::Time::setTimeScale(1);
  Frames(20);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(at, 8 + 50 + 8);                    // 16 frames of game time
  Util::Instance()->DelayCallback(0, nullptr);  // no callback: nothing to call, nothing logged
  Frames(2);
  EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(CoreTest, DelayCallbackSurvivesASceneChange) {
  eng::World& world = engine.world();
  eng::Scene* first = world.CreateScene("First");
  world.SetActiveScene(first);
  eng::GameObject* caller = eng::GameObject::Create("caller");
  eng::Handle<eng::GameObject> callerHandle(caller);
  int calls = 0;
  Util::Instance()->DelayCallback(0.25f, [&] { ++calls; });
  Frames(2);
  // The wait runs as a task of Util in the persistent scene, so unloading the active scene does
  // not cut it off.
  world.UnloadScene(first);
  world.SetActiveScene(world.CreateScene("Second"));
  EXPECT_FALSE(callerHandle);
  Frames(10);
  EXPECT_EQ(calls, 1);
  ASSERT_NE(Util::Instance(), nullptr);
  EXPECT_TRUE(Util::Instance()->gameObject().scene()->isPersistent());
}

// --- small conversions

TEST_F(CoreTest, MainCameraPrefersTheTaggedCameraCachesItAndLooksAgainOnceItIsGone) {
  Util* util = Util::Instance();
  // Finding no camera is not cached: the later calls search again.
  EXPECT_EQ(util->MainCamera(), nullptr);
  // Created before the tagged one, so creation order alone would pick the wrong camera.
  auto* plain = eng::GameObject::Create("plain")->AddComponent<eng::Camera>();
  eng::GameObject* mainObject = eng::GameObject::Create("main");
  mainObject->tag = "MainCamera";
  auto* tagged = mainObject->AddComponent<eng::Camera>();
  EXPECT_EQ(util->MainCamera(), tagged);
  mainObject->tag = "Untagged";
  EXPECT_EQ(util->MainCamera(), tagged) << "cached";
  eng::Destroy(mainObject);
  // The frame lets the destruction take effect; after it the cached camera is gone and, with no
  // tagged one left, an untagged camera is taken.
  Frame();
  EXPECT_EQ(util->MainCamera(), plain);
}

TEST_F(CoreTest, DP2PixelScalesByTheScreenDensity) {
  // A copy of the process-wide facts, put back at the end so that later tests see the old density.
  eng::DeviceFacts saved = eng::DeviceFacts::Current();
  struct Case {
    float dpi, dp, px;
  };
  for (Case c : {Case{160, 10, 10}, Case{320, 10, 20}, Case{480, 1.5f, 4.5f}, Case{240, 0, 0}}) {
    // 160 dpi is the density where 1 dp is 1 pixel: 1.5 dp at 480 dpi is 1.5 * 480 / 160 = 4.5.
    eng::DeviceFacts::Current().dpi = c.dpi;
    EXPECT_FLOAT_EQ(Util::DP2Pixel(c.dp), c.px) << "dpi " << c.dpi << ", dp " << c.dp;
  }
  eng::DeviceFacts::Current() = saved;
}

TEST_F(CoreTest, RandomPointInBoundsCoversTheWholeBoxAndNothingOutside) {
  const eng::Bounds box({1, -2, 0}, {4, 2, 0});  // x in [-1, 3], y in [-3, -1]
  int quadrant[4] = {0, 0, 0, 0};
  for (int i = 0; i < 2000; ++i) {
    eng::Vec2 p = Util::RandomPointInBounds(box);
    ASSERT_GE(p.x, -1.0f);
    ASSERT_LE(p.x, 3.0f);
    ASSERT_GE(p.y, -3.0f);
    ASSERT_LE(p.y, -1.0f);
    // Right of the centre adds 1, above it adds 2, giving quadrants 0 to 3.
    ++quadrant[(p.x > 1 ? 1 : 0) + (p.y > -2 ? 2 : 0)];
  }
  // About 500 of 2000 points are expected in each quarter. The seeded stream gives the same points
  // on each run.
  for (int q : quadrant) EXPECT_GT(q, 350);
}

// Pixels (r, g, b, a) with r = 10 * x + y, so each window's average is checkable.
std::shared_ptr<eng::Texture> Gradient(int w, int h) {
  std::vector<uint8_t> px;
  // Row by row, as the resized pixels are read back below. At 4x4 the largest red is 10 * 3 + 3 =
  // 33, so no byte wraps.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      px.push_back(static_cast<uint8_t>(10 * x + y));
      px.push_back(static_cast<uint8_t>(200 - x));
      px.push_back(static_cast<uint8_t>(7));
      px.push_back(static_cast<uint8_t>(255 - 20 * y));
    }
  return eng::Texture::FromRgba(w, h, px, "gradient");
}

TEST_F(CoreTest, ResizeTextureAveragesEachTargetPixelsSourceWindow) {
  // 4x4 -> 2x2: steps 2; target column 0 takes source column 0 only (its
  // window starts at -1, clamped), column 1 takes columns 1..2; rows alike.
  auto out = Util::ResizeTexture(Gradient(4, 4), {2, 2});
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(out->width(), 2);
  ASSERT_EQ(out->height(), 2);
  const std::vector<uint8_t>& p = out->cpuPixels();
  ASSERT_EQ(p.size(), 16u);
  // Four bytes per pixel, rows of two pixels; the int cast lets a failure print plain numbers.
  auto at = [&](int x, int y, int c) { return static_cast<int>(p[(y * 2 + x) * 4 + c]); };
  // (0,0): source (0,0).
  EXPECT_EQ(at(0, 0, 0), 0);
  EXPECT_EQ(at(0, 0, 3), 255);
  // (1,0): source x 1..2, y 0: r = 10, 20 -> 15; g = 199, 198 -> 198.5 rounds to 199.
  EXPECT_EQ(at(1, 0, 0), 15);
  EXPECT_EQ(at(1, 0, 1), 199);
  // (0,1): source x 0, y 1..2: r = 1, 2 -> 1.5 rounds to 2; a = 235, 215 -> 225.
  EXPECT_EQ(at(0, 1, 0), 2);
  EXPECT_EQ(at(0, 1, 3), 225);
  // (1,1): source x 1..2, y 1..2: r = 11, 21, 12, 22 -> 16.5 rounds to 17.
  EXPECT_EQ(at(1, 1, 0), 17);
  EXPECT_EQ(at(1, 1, 2), 7);
}

TEST_F(CoreTest, ResizeTextureUpscalesOnePixelToAPlainColour) {
  auto out = Util::ResizeTexture(eng::Texture::Solid(1, 1, eng::Color::FromRgba8(30, 60, 90, 120)), {3, 2});
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(out->width(), 3);
  ASSERT_EQ(out->height(), 2);
  const std::vector<uint8_t>& p = out->cpuPixels();
  // With one source pixel each window is clamped onto it, so no dark edge or blending may appear.
  for (size_t i = 0; i < p.size(); i += 4) {
    EXPECT_EQ(p[i], 30);
    EXPECT_EQ(p[i + 3], 120);
  }
}

TEST_F(CoreTest, ResizeTextureRefusesWhatItCannotMake) {
  EXPECT_THROW(Util::ResizeTexture(nullptr, {2, 2}), eng::ArgumentError);
  EXPECT_THROW(Util::ResizeTexture(Gradient(2, 2), {0, 2}), eng::ArgumentError);
  EXPECT_THROW(Util::ResizeTexture(Gradient(2, 2), {2, -1}), eng::ArgumentError);
}

// --- internet check

class Checker : public eng::Component {};

struct ReplyCase {
  const char* name;
  eng::net::FakeReply reply;
  bool connected;
  const char* reason;  // in the warning of a failed check
};

TEST_F(CoreTest, InternetCheckCountsOnlyAnAnswerWithoutErrorAsConnected) {
  const std::string url = nautilo::BuildSettings::Current().internetCheckAddress;
  const ReplyCase cases[] = {
      {"200", eng::net::FakeReply(200, ""), true, nullptr},
      {"204", eng::net::FakeReply(204, ""), true, nullptr},
      {"404", eng::net::FakeReply(404, ""), false, "HTTP status 404"},
      {"503", eng::net::FakeReply(503, ""), false, "HTTP status 503"},
      {"time-out", eng::net::FakeReply::Failure(eng::net::ErrorKind::Timeout, "timed out"), false, "timed out"},
      {"no route", eng::net::FakeReply::Failure(eng::net::ErrorKind::Network, "no route"), false, "no route"},
  };
  auto* checker = eng::GameObject::Create("checker")->AddComponent<Checker>();
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    http->Respond(url, c.reply);
    // The flag and the result start as the opposite of what is expected, so a check that writes
    // neither fails.
    Util::internetConnection = !c.connected;
    int calls = 0;
    bool result = !c.connected;
    checker->StartTask(Util::CCheckInternetConnection([&](bool ok) {
      ++calls;
      result = ok;
    }));
    // The answer comes through the poll of a later frame, not inside StartTask.
    EXPECT_EQ(calls, 0);
    Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, c.connected);
    EXPECT_EQ(Util::internetConnection, c.connected);
    // A failed check is one warning naming the address and the reason.
    const auto& entries = logs.entries();
    const auto warnings =
        std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.level == eng::LogLevel::Warning; });
    if (c.reason) {
      EXPECT_EQ(warnings, 1) << logs.Dump();
      EXPECT_EQ(logs.Count(eng::LogLevel::Warning, url), 1) << logs.Dump();
      EXPECT_EQ(logs.Count(eng::LogLevel::Warning, c.reason), 1) << logs.Dump();
    } else {
      EXPECT_EQ(warnings, 0) << logs.Dump();
    }
    logs.Clear();
  }
  // One request per case means no retry after a failure; it also guards front() below.
  ASSERT_EQ(http->requests().size(), std::size(cases));
  const eng::net::TransportRequest& r = http->requests().front();
  EXPECT_EQ(r.method, eng::net::Method::Head);
  EXPECT_EQ(r.url, url);
  EXPECT_EQ(r.totalTimeout, std::chrono::seconds(5));
  EXPECT_EQ(eng::net::Http::Current().pendingCount(), 0u);
}

TEST_F(CoreTest, InternetCheckWithoutCallbackStillStoresTheResult) {
  http->Respond(nautilo::BuildSettings::Current().internetCheckAddress, eng::net::FakeReply(200, ""));
  auto* checker = eng::GameObject::Create("checker")->AddComponent<Checker>();
  // Without a callback the flag is the only result, and the task must not try to call the empty
  // function.
  checker->StartTask(Util::CCheckInternetConnection(nullptr));
  Frames(3);
  EXPECT_TRUE(Util::internetConnection);
}

TEST_F(CoreTest, StoppingTheInternetCheckCancelsItsRequest) {
  const std::string url = nautilo::BuildSettings::Current().internetCheckAddress;
  // Keeps the answer back, so the task is still waiting when it is stopped.
  http->Hold(url);
  auto* checker = eng::GameObject::Create("checker")->AddComponent<Checker>();
  int calls = 0;
  eng::TaskHandle task = checker->StartTask(Util::CCheckInternetConnection([&](bool) { ++calls; }));
  Frames(2);
  ASSERT_TRUE(task.IsRunning());
  checker->StopTask(task);
  Frames(2);
  ASSERT_EQ(http->cancelled().size(), 1u);
  EXPECT_EQ(http->cancelled().front(), http->requests().front().id);
  // The answer is let go after the stop: it must reach neither the callback nor the flag.
  http->Release(url);
  Frames(2);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(Util::internetConnection);
  EXPECT_EQ(eng::net::Http::Current().pendingCount(), 0u);
}

// --- top-most collider

// One collider under the point, with its ranking set-up.
struct Candidate {
  bool visualBounds;  // carries a VisualBounds
  bool boundsHit;     // ... whose rectangle contains the point
  const char* layer;  // sorting group layer, nullptr: no sorting group
  int order;
};
struct TopCase {
  const char* name;
  std::vector<Candidate> candidates;
  // Index into candidates, which is also the order in which Build creates them.
  int expected;
};

class TopColliderTest : public CoreTest {
protected:
  // Inside the 2x2 collider and the unit box (up to 0.5), outside the small box, which spans 0.55
  // to 0.95 on both axes.
  const eng::Vec3 point{0.25f, 0.25f, 0};
  // Puts one object per candidate at the origin and returns the colliders in the same order, so
  // that an index in a case finds its collider.
  std::vector<eng::Collider2D*> Build(const std::vector<Candidate>& cs) {
    std::vector<eng::Collider2D*> out;
    for (size_t i = 0; i < cs.size(); ++i) {
      eng::GameObject* go = eng::GameObject::Create("c" + std::to_string(i));
      out.push_back(go->AddComponent<eng::BoxCollider2D>(eng::Vec2{2, 2}));
      if (cs[i].layer) {
        auto* g = go->AddComponent<eng::SortingGroup>();
        g->set_sortingLayerName(cs[i].layer);
        g->set_sortingOrder(cs[i].order);
      }
      if (cs[i].visualBounds) {
        auto* vb = go->AddComponent<nautilo::VisualBounds>();
        // A unit box round the object, or a small one off to the upper right.
        if (!cs[i].boundsHit) {
          vb->offset = {0.75f, 0.75f};
          vb->scale = {0.4f, 0.4f};
        }
      }
    }
    return out;
  }
};

TEST_F(TopColliderTest, ChoiceRule) {
  const Candidate plain{false, false, nullptr, 0};
  const Candidate hit{true, true, "Default", 0};
  // The order of the rule: colliders whose bounds hold the point beat the others, then the layer's
  // rank decides, then the order in the layer, and on a full tie the earlier collider stays.
  const TopCase cases[] = {
      {"only the lower one is visibly hit", {{false, false, "Popup", 9}, hit}, 1},
      {"visibly hit first, higher but not hit later", {hit, {false, false, "Popup", 9}}, 0},
      {"bounds that miss the point count as none", {{true, false, "Default", 5}, {false, false, "Default", 3}}, 0},
      {"higher layer rank beats higher order", {{false, false, "Default", 10}, {false, false, "WorldUI", 0}}, 1},
      {"equal rank: higher order", {{false, false, "Character", 1}, {false, false, "Character", 2}}, 1},
      {"equal rank and order: the earlier stays", {{false, false, "Character", 2}, {false, false, "Character", 2}}, 0},
      {"among visibly hit: higher rank", {{true, true, "Default", 5}, {true, true, "WorldUI", 0}}, 1},
      {"among visibly hit: higher order", {{true, true, "UI", 3}, {true, true, "UI", 4}}, 1},
      {"among visibly hit: ties keep the earlier", {{true, true, "UI", 3}, {true, true, "UI", 3}}, 0},
      {"visibly hit at a lower rank after a visibly hit one: stays",
       {{true, true, "UI", 0}, {true, true, "Default", 9}},
       0},
      {"no sorting group is rank 0 order 0", {plain, {false, false, "Default", -1}}, 0},
      {"a lone collider with a negative order", {{false, false, "Default", -5}}, 0},
      {"three: the front-most of the visibly hit",
       {{true, true, "Default", 1}, {false, false, "Popup", 0}, {true, true, "Default", 2}},
       2},
  };
  for (const TopCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<eng::Collider2D*> colliders = Build(c.candidates);
    EXPECT_EQ(Util::GetTopCollider(colliders, point), colliders[c.expected]);
    // The physics query returns them in creation order, so the point query agrees.
    EXPECT_EQ(Util::GetTopColliderOrNull(point), colliders[c.expected]);
    // Removed at once, because the point query of the next case would otherwise find these as
    // well.
    for (eng::Collider2D* col : colliders) engine.world().DestroyNow(&col->gameObject());
  }
}

TEST_F(TopColliderTest, NothingUnderThePointGivesNone) {
  EXPECT_EQ(Util::GetTopCollider({}, point), nullptr);
  EXPECT_EQ(Util::GetTopColliderOrNull(point), nullptr);
  // The collider reaches 1 unit from the origin, so (5, 5) misses it.
  Build({{false, false, nullptr, 0}});
  EXPECT_EQ(Util::GetTopColliderOrNull({5, 5, 0}), nullptr);
}

struct Marker : eng::Component {};

TEST_F(TopColliderTest, TheGenericFormOnlyConsidersObjectsWithTheComponent) {
  std::vector<eng::Collider2D*> cs =
      Build({{false, false, "Default", 0}, {false, false, "Popup", 0}, {false, false, "UI", 0}});
  EXPECT_EQ(Util::GetTopColliderOrNull<Marker>(point), nullptr);
  cs[0]->gameObject().AddComponent<Marker>();
  cs[2]->gameObject().AddComponent<Marker>();
  // The Popup collider is on top but has no Marker; of the other two, UI ranks above Default.
  EXPECT_EQ(Util::GetTopColliderOrNull<Marker>(point), cs[2]);
  EXPECT_EQ(Util::GetTopColliderOrNull(point), cs[1]);
}

TEST_F(CoreTest, VisualBoundsIsAnAxisAlignedBoxOfTheObjectsOwnScale) {
  // Under a parent of scale 2 and rotation 30 degrees the box keeps its
  // hand-set size and stays axis-aligned: only the object's local scale and
  // its world position count.
  eng::GameObject* parent = eng::GameObject::Create("parent");
  parent->transform().set_localScale({2, 2, 1});
  parent->transform().set_localRotation(eng::Quat::Euler(0, 0, 30));
  eng::GameObject* go = eng::GameObject::Create("vb", &parent->transform());
  go->transform().set_position({10, 0, 0});
  go->transform().set_localScale({2, 0.5f, 1});
  auto* vb = go->AddComponent<nautilo::VisualBounds>();
  vb->offset = {1, 2};
  vb->scale = {3, 4};
  // Own scale alone: offset (1 * 2, 2 * 0.5) and size (3 * 2, 4 * 0.5); the parent's 2 would
  // double them.
  EXPECT_EQ(vb->WorldOffset(), eng::Vec2(2, 1));
  EXPECT_EQ(vb->WorldScale(), eng::Vec2(6, 2));
  // The world position (10, 0) plus the offset (2, 1) gives (12, 1), so the box spans x 9 to 15
  // and y 0 to 2.
  EXPECT_NEAR(vb->Center().x, 12, 1e-4f);
  EXPECT_NEAR(vb->Center().y, 1, 1e-4f);
  struct Probe {
    eng::Vec2 point;
    bool inside;
  };
  const Probe probes[] = {
      {{12, 1}, true},
      {{9.01f, 0.01f}, true},
      {{14.99f, 1.99f}, true},
      {{8.9f, 1}, false},
      {{15.1f, 1}, false},
      {{12, 2.1f}, false},
      {{12, -0.1f}, false},  // a box scaled by the parent would reach
                             // these two
      {{16, 3}, false},
  };
  for (const Probe& p : probes) EXPECT_EQ(vb->Contains(p.point), p.inside) << p.point.x << ", " << p.point.y;

  // A mirrored object keeps its box; its offset mirrors with it.
  go->transform().set_localScale({-2, 0.5f, 1});
  // The offset becomes 1 * -2, so the centre is 10 - 2 = 8. The size uses the scale's magnitude: 6
  // wide, from 5 to 11.
  EXPECT_NEAR(vb->Center().x, 8, 1e-4f);
  EXPECT_TRUE(vb->Contains({8, 1}));
  EXPECT_TRUE(vb->Contains({5.01f, 1}));
  EXPECT_FALSE(vb->Contains({12, 1}));
}

// --- LifeTimeEvent

TEST_F(CoreTest, LifeTimeEventRaisesItsStartEventOnceOnTheFirstFrame) {
  auto* go = eng::GameObject::Create("life");
  auto* life = go->AddComponent<nautilo::LifeTimeEvent>();
  int calls = 0;
  // Added after the component and before the first frame, which is in time because the event waits
  // for that frame.
  life->startEvent.Add([&] { ++calls; });
  EXPECT_EQ(calls, 0);
  Frame();
  EXPECT_EQ(calls, 1);
  // Switching the object off and on must not count as a second start.
  go->SetActive(false);
  go->SetActive(true);
  Frames(3);
  EXPECT_EQ(calls, 1);
}

}  // namespace

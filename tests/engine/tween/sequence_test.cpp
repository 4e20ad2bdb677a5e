// Sequences: placement of steps, the frame each callback runs in, loops,
// nesting and the rules for building them.
#include "tween_fixture.h"

namespace tween_test {
namespace {

using eng::Ease;
using eng::LoopType;
using eng::SequenceHandle;
namespace Tween = eng::Tween;
using eng::Vec3;

// Appended steps follow one another, a joined one starts with the step before it, and inserted
// ones sit at fixed times without moving the rest. The log then shows the order and frame in which
// each callback runs.
TEST_F(TweenTest, SequenceStepsRunAtTheirTimes) {
  eng::Transform& t = Make("t");
  eng::Transform& u = Make("u");
  Timeline log;
  SequenceHandle seq = Tween::Sequence();
  seq.AppendCallback(log.Mark("a"))
      .Append(Tween::LocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear))          // 0 .. 0.5
      .Join(Tween::LocalMoveY(t, 2, 0.5f).SetEase(Ease::Linear))            // 0 .. 0.5
      .AppendInterval(0.5f)                                                 // 0.5 .. 1
      .AppendCallback(log.Mark("b"))                                        // 1
      .Insert(0.2f, Tween::Scale(u, 2.0f, 0.2f).OnComplete(log.Mark("u")))  // 0.2 .. 0.4
      .InsertCallback(0.7f, log.Mark("c"))
      .Append(Tween::LocalMoveX(t, 3, 1).SetEase(Ease::Linear))  // 1 .. 2, from x = 1
      .OnStart(log.Mark("start"))
      .OnComplete(log.Mark("done"));
  // 0.5 + 0.5 + 1. The joined and inserted steps fit inside that time and add nothing.
  EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
  Frames(8);  // 0.2667 s
  // 0.2667 s of a 0.5 s step is 8/15, so x = 8/15 on its way to 1 and y = 16/15 on its way to 2.
  ExpectNear(t.localPosition(), {8.0f / 15.0f, 16.0f / 15.0f, 0}, 1e-4f);
  EXPECT_GT(u.localScale().x, 1.0f);
  Frames(7);  // 0.5 s
  ExpectNear(t.localPosition(), {1, 2, 0}, 0);
  ExpectNear(u.localScale(), {2, 2, 2}, 0);
  Frames(30);  // 1.5 s
  // Halfway through the last move, which takes its start from x = 1 when its turn comes and not
  // from the 0 that held when the sequence was built.
  ExpectNear(t.localPosition(), {2, 2, 0}, 1e-4f);
  Frames(15);
  ExpectNear(t.localPosition(), {3, 2, 0}, 0);
  // At 30 frames a second 0.4 s is frame 12, 0.7 s frame 21 and 1 s frame 30. OnStart comes before
  // a callback placed at time 0.
  EXPECT_EQ(log.Joined(), "start@1 a@1 u@12 c@21 b@30 done@60");
  EXPECT_FALSE(seq.IsActive());
  // The counts show that the finished sequence and the tweens inside it are gone, not just
  // inactive.
  EXPECT_EQ(eng::Tweens::TweenCount(), 0);
  EXPECT_EQ(eng::Tweens::SequenceCount(), 0);
}

TEST_F(TweenTest, ASequenceMadeInUpdateRunsItsFirstStepsInThatFrame) {
  Timeline log;
  Hook* hook = eng::GameObject::Create("maker")->AddComponent<Hook>();
  hook->onUpdate = [&] {
    // The hook runs every frame, so without this check a new sequence would be built each time.
    if (eng::Time::frameCount() != 5) return;
    Tween::Sequence().AppendCallback(log.Mark("zero")).AppendInterval(0.1f).AppendCallback(log.Mark("later"));
    // The mark is called on the spot, so the log records when the building took place.
    log.Mark("built")();
  };
  Frames(10);
  // Built in frame 5's Update, started in frame 5's tween phase, 0.1 s (3 frames) later the next step.
  EXPECT_EQ(log.Joined(), "built@5 zero@5 later@8");
}

TEST_F(TweenTest, RestartLoopsReplayEveryStep) {
  eng::Transform& t = Make();
  Timeline log;
  Tween::Sequence()
      .AppendCallback(log.Mark("show"))
      .Append(Tween::LocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear))
      .AppendCallback(log.Mark("end"))
      .SetLoops(3)
      .OnStepComplete(log.Mark("loop"))
      .OnComplete(log.Mark("done"));
  Frames(15);
  // Frame 15 ends the first pass and begins the second, so the move is already back at 0.
  EXPECT_EQ(t.localPosition().x, 0.0f) << "rewound for the next loop";
  Frames(8);
  EXPECT_NEAR(t.localPosition().x, 8.0f / 15.0f, 1e-4f);
  // That makes 53 frames, past the end on frame 45, so a further pass would show up in the log.
  // After the last pass nothing is rewound and x stays at 1.
  Frames(30);
  EXPECT_EQ(t.localPosition().x, 1.0f);
  // At a loop end, one frame runs the last step, then the loop callback, then the first step of
  // the next pass. After the third pass there is no further show.
  EXPECT_EQ(log.Joined(), "show@1 end@15 loop@15 show@15 end@30 loop@30 show@30 end@45 loop@45 done@45");
}

TEST_F(TweenTest, HandGuideLoopPulsesForever) {
  // At start show the icon; scale up over half the time, back over the other half; loop.
  eng::Transform& icon = Make("icon");
  // Hidden at first, so that the active icon after one frame can only be the work of OnStart.
  icon.gameObject().SetActive(false);
  int shown = 0;
  auto seq = Tween::Sequence()
                 .OnStart([&] {
                   icon.gameObject().SetActive(true);
                   ++shown;
                 })
                 .Append(Tween::Scale(icon, 1.3f, 0.5f))
                 .Append(Tween::Scale(icon, 1.0f, 0.5f))
                 .SetLoops(-1);
  Frame();
  EXPECT_TRUE(icon.gameObject().activeSelf());
  Frames(14);
  EXPECT_NEAR(icon.localScale().x, 1.3f, 1e-5f);
  Frames(15);
  // The second step shrinks from the 1.3 the first one left. It ends at 1, where the next pass
  // begins, so the pulse has no jump at the loop end.
  EXPECT_NEAR(icon.localScale().x, 1.0f, 1e-5f);
  Frames(15);
  EXPECT_NEAR(icon.localScale().x, 1.3f, 1e-5f) << "second pulse";
  Frames(300);
  EXPECT_EQ(shown, 1) << "the at-start step runs once, not every loop";
  EXPECT_TRUE(seq.IsActive());
  // An endless sequence doesn't end by itself, and its callback refers to locals of this test.
  seq.Kill();
}

// The callback sits at the middle of each 0.5 s pass, so it is passed in both directions: at 0.25,
// 0.75, 1.25 and 1.75 s. Those times fall between frames (7.5, 22.5 and so on), so it runs in the
// next one: 8, 23, 38, 53.
TEST_F(TweenTest, YoyoSequencePlaysStepsBackwardsToo) {
  eng::Transform& t = Make();
  Timeline log;
  Tween::Sequence()
      .Append(Tween::Scale(t, 1.5f, 0.5f).SetEase(Ease::Linear))
      .InsertCallback(0.25f, log.Mark("q"))
      .SetLoops(4, LoopType::Yoyo);
  Frames(15);
  EXPECT_NEAR(t.localScale().x, 1.5f, 1e-5f);
  Frames(7);  // 0.7333 s: back down a little
  // 7 frames into the backward pass, 7/15 of the 0.5 gained has been taken back.
  EXPECT_NEAR(t.localScale().x, 1.5f - 0.5f * (7.0f / 15.0f), 1e-4f);
  Frames(8);
  EXPECT_NEAR(t.localScale().x, 1.0f, 1e-5f);
  Frames(30);
  EXPECT_EQ(log.Joined(), "q@8 q@23 q@38 q@53");
  EXPECT_EQ(t.localScale().x, 1.0f);
}

TEST_F(TweenTest, NestedSequencesAreDrivenByTheirParent) {
  eng::Transform& t = Make();
  Timeline log;
  SequenceHandle inner = Tween::Sequence();
  // This callback sits at the very end of inner, at the same time as outer's own. The log shows
  // that the nested one runs first.
  inner.Append(Tween::LocalMoveX(t, 2, 0.5f).SetEase(Ease::Linear)).AppendCallback(log.Mark("inner"));
  SequenceHandle outer = Tween::Sequence();
  outer.AppendInterval(0.5f).Append(inner).AppendCallback(log.Mark("outer")).SetLoops(2);
  EXPECT_TRUE(inner.IsNested());
  // One pass is the 0.5 s interval plus the 0.5 s of inner, played twice.
  EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);
  Frames(15);
  EXPECT_EQ(t.localPosition().x, 0.0f);
  Frames(8);
  // 8 frames into inner, 8/15 of the way to 2.
  EXPECT_NEAR(t.localPosition().x, 16.0f / 15.0f, 1e-4f);
  Frames(37);
  EXPECT_EQ(t.localPosition().x, 2.0f);
  // The second pass of outer plays inner again in full, including its callback.
  EXPECT_EQ(log.Joined(), "inner@30 outer@30 inner@60 outer@60");
  EXPECT_FALSE(inner.IsActive()) << "nested parts end with their sequence";
}

TEST_F(TweenTest, PrependShiftsEverythingLater) {
  eng::Transform& t = Make();
  Timeline log;
  auto seq = Tween::Sequence();
  // Each prepend pushes what is already there back. The y move ends up at 0 to 0.25, the interval
  // at 0.25 to 0.75 and the x move at 0.75 to 1.25.
  seq.Append(Tween::LocalMoveX(t, 1, 0.5f).OnStart(log.Mark("a")))
      .PrependInterval(0.5f)
      .Prepend(Tween::LocalMoveY(t, 1, 0.25f).OnStart(log.Mark("b")));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
  Frames(22);  // 0.733 s: still in the interval
  EXPECT_EQ(t.localPosition().x, 0.0f);
  EXPECT_EQ(t.localPosition().y, 1.0f);
  Frames(30);
  // 0.75 s is frame 22.5, so the x move starts in frame 23.
  EXPECT_EQ(log.Joined(), "b@1 a@23");
  ExpectNear(t.localPosition(), {1, 1, 0}, 0);
}

TEST_F(TweenTest, ACallbackMayStartSeparateTweens) {
  eng::Transform& icon = Make("icon");
  // Grow for 1 s, shrink for 3 s, rest, snap back, loop: 8 s per pass.
  auto seq = Tween::Sequence();
  // Tweens made inside a callback run on their own and add nothing to the sequence's length. The
  // intervals that follow hold the time for them.
  seq.AppendCallback([&] { Tween::Scale(icon, 1.2f, 1).SetEase(Ease::Linear); })
      .AppendInterval(1)
      .AppendCallback([&] { Tween::Scale(icon, 0.8f, 3).SetEase(Ease::Linear); })
      .AppendInterval(3)
      .AppendInterval(4)
      .AppendCallback([&] {
        icon.set_localScale({1, 1, 1});
      })
      .SetLoops(-1);
  Frames(15);
  // The grow is made during frame 1 and first advances in frame 2, so it has 14 frames behind it:
  // 1 + 0.2 * 14/30 = 1.0933.
  EXPECT_NEAR(icon.localScale().x, 1.1f - 1.0f / 150.0f, 1e-4f);
  // The shrink is made in frame 30 and starts in frame 31 from 1.2 (the grow
  // finishes first in that frame), so it ends in frame 120.
  Frames(15 + 90);
  EXPECT_NEAR(icon.localScale().x, 0.8f, 1e-4f);
  // 240 frames in all, the full 8 s of one pass, where the last callback sets the scale back.
  Frames(120);
  EXPECT_NEAR(icon.localScale().x, 1.0f, 2e-3f) << "back to 1 at the end of the pass";
  EXPECT_FLOAT_EQ(seq.Duration(false), 8.0f);
}

TEST_F(TweenTest, SequenceEaseShapesItsWholeTimeline) {
  eng::Transform& t = Make();
  Tween::Sequence().Append(Tween::LocalMoveX(t, 1, 1).SetEase(Ease::Linear)).SetEase(Ease::InQuad);
  Frames(15);
  // The ease bends the sequence's time before the steps see it: half time becomes 0.5 * 0.5 =
  // 0.25, and the linear step turns that into x = 0.25.
  EXPECT_NEAR(t.localPosition().x, 0.25f, 1e-4f);
}

TEST_F(TweenTest, IncrementalSequenceCarriesOn) {
  eng::Transform& t = Make();
  // The step adds 1 on each pass, and each pass goes on from the last one, so three passes reach
  // 3.
  Tween::Sequence().Append(Tween::LocalMoveX(t, 1, 0.5f).SetRelative()).SetLoops(3, LoopType::Incremental);
  Frames(45);
  EXPECT_EQ(t.localPosition().x, 3.0f);
}

// Complete always applies the end values and runs the sequence's own OnComplete. The flag decides
// whether the callbacks passed on the way, including that of the nested tween, run too.
TEST_F(TweenTest, CompletingASequenceRunsItsStepsOnlyWhenAsked) {
  struct Case {
    bool withCallbacks;
    const char* expected;
  };
  for (Case c : {Case{false, "done"}, Case{true, "mid nested end done"}}) {
    SCOPED_TRACE(c.withCallbacks);
    eng::Transform& t = Make();
    std::string log;
    // Only the order matters here, so names are joined without frame numbers. The text is copied
    // as a pointer, which works because each caller passes a string literal.
    auto mark = [&log](const char* what) {
      return [&log, what] { log += (log.empty() ? "" : " ") + std::string(what); };
    };
    auto seq = Tween::Sequence()
                   .AppendInterval(1)
                   .AppendCallback(mark("mid"))
                   .Append(Tween::LocalMoveX(t, 5, 1).OnComplete(mark("nested")))
                   .AppendCallback(mark("end"))
                   .OnComplete(mark("done"));
    // Still inside the first interval, so no step has run yet and everything in the log comes from
    // Complete.
    Frames(2);
    seq.Complete(c.withCallbacks);
    EXPECT_EQ(t.localPosition().x, 5.0f) << "end values are applied either way";
    EXPECT_EQ(log, c.expected);
    EXPECT_FALSE(seq.IsActive());
    // As long as the whole 2 s timeline, so a step left behind would have had its turn.
    Frames(60);
    EXPECT_EQ(log, c.expected) << "nothing runs after completion";
  }
}

// Each mistake has to leave the sequence as it was and log its own message. Counting by message
// text keeps the kinds apart although they share one log.
TEST_F(TweenTest, BuildingMistakesAreRefusedWithAnError) {
  eng::Transform& t = Make();
  auto started = Tween::LocalMoveX(t, 1, 1);
  auto late = Tween::Sequence().AppendInterval(5);
  // One frame is enough to start both the lone tween and the sequence, and that closes them to
  // further building.
  Frame();
  // A tween that already started cannot join a sequence.
  auto seq = Tween::Sequence();
  seq.Append(started);
  EXPECT_FLOAT_EQ(seq.Duration(), 0.0f);
  EXPECT_FALSE(started.IsNested());
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "already started"), 1) << logs.Dump();
  // A started sequence takes no more steps.
  late.AppendInterval(1).Append(Tween::Delay(1)).AppendCallback([] {});
  EXPECT_FLOAT_EQ(late.Duration(), 5.0f);
  // Each of the three refused calls in the chain logs its own error, and the handle stays usable
  // for the next one.
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "only before it starts"), 3) << logs.Dump();
  // No tween in two sequences, no sequence in itself.
  auto a = Tween::Sequence(), b = Tween::Sequence();
  auto d = Tween::Delay(1);
  a.Append(d);
  b.Append(d);
  a.Append(a);
  EXPECT_FLOAT_EQ(b.Duration(), 0.0f);
  // The length is still that of d alone, so the attempt to add a to itself changed nothing.
  EXPECT_FLOAT_EQ(a.Duration(), 1.0f);
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "already part of a sequence"), 1) << logs.Dump();
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "cannot contain itself"), 1) << logs.Dump();
  // Nested tweens are controlled through their sequence.
  d.Kill();
  d.Pause();
  EXPECT_TRUE(d.IsActive());
  // One error for Kill and one for Pause. Neither has an effect, so d is still active.
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "control the sequence"), 2) << logs.Dump();
  Frames(30);
  EXPECT_FALSE(d.IsActive()) << "it ends with its sequence";
}

// An endless step would never let the sequence get past it. It is played forward once, ends at x =
// 1 after 0.5 s, and the callback follows on frame 15.
TEST_F(TweenTest, EndlessLoopsInsideASequencePlayOnce) {
  eng::Transform& t = Make();
  Timeline log;
  Tween::Sequence()
      .Append(Tween::LocalMoveX(t, 1, 0.5f).SetLoops(-1, LoopType::Yoyo))
      .AppendCallback(log.Mark("after"));
  Frames(20);
  EXPECT_EQ(log.Joined(), "after@15");
  EXPECT_EQ(t.localPosition().x, 1.0f);
  EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "plays once"), 1) << logs.Dump();
}

// A sequence of plain steps moves only the step its playhead is in, by a
// shortcut; with an OnUpdate of its own it takes the full drive. Both must
// give the same values every frame, across steps, gaps, loop ends and jumps.
TEST_F(TweenTest, PlainStepSequencesMatchTheFullDrive) {
  struct Case {
    const char* name;
    LoopType loop;
    float gap;
    Ease first, second;
  };
  const Case cases[] = {
      {"restart", LoopType::Restart, 0, Ease::OutQuad, Ease::OutBack},
      {"yoyo", LoopType::Yoyo, 0, Ease::InOutSine, Ease::OutBounce},
      {"incremental", LoopType::Incremental, 0, Ease::Linear, Ease::OutElastic},
      {"yoyo with a gap", LoopType::Yoyo, 0.1f, Ease::OutQuad, Ease::Linear},
      {"restart with a gap", LoopType::Restart, 0.15f, Ease::InOutSine, Ease::OutQuad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float shortcut = 0, full = 0;
    const auto make = [&](float& v) {
      // The step lambdas live longer than this call, so they copy a pointer to the caller's float
      // instead of referring to anything local to make.
      float* p = &v;
      auto step = [p](float end, float seconds) {
        return Tween::To([p] { return *p; }, [p](float x) { *p = x; }, end, seconds);
      };
      SequenceHandle seq = Tween::Sequence();
      seq.Append(step(0.5f, 0.4f).SetEase(c.first));
      // Without a gap no interval is added at all, so the two steps touch directly.
      if (c.gap > 0) seq.AppendInterval(c.gap);
      seq.Append(step(2.0f, 0.3f).SetEase(c.second)).SetLoops(-1, c.loop);
      return seq;
    };
    SequenceHandle a = make(shortcut);
    // The empty callback changes no values. It is there only to keep this copy off the shortcut.
    SequenceHandle b = make(full).OnUpdate([] {});
    for (int f = 1; f <= 90; ++f) {
      if (f == 20) {
        a.Goto(0.55f, true);  // into the second step (or the gap), from the first
        b.Goto(0.55f, true);
      }
      if (f == 50) {
        a.Goto(0.1f, true);  // back over loop ends into the first step
        b.Goto(0.1f, true);
      }
      Frame();
      // Stops at the first frame that differs, since later frames would mostly repeat the same
      // failure.
      ASSERT_NEAR(shortcut, full, 1e-5f) << "frame " << f;
    }
    // Two sequences that both did nothing would also agree, so this makes sure there was something
    // to compare.
    EXPECT_NE(shortcut, 0.0f) << "something moved";
    // The sequences are endless and write through pointers to shortcut and full, which go out of
    // scope with this pass of the loop. Left running, they would write to dead variables on the
    // next frame.
    eng::Tweens::KillAll();
  }
}

TEST_F(TweenTest, APlainStepWhoseTargetGoesMidStepEndsTheSequence) {
  eng::Transform& t = Make("t");
  eng::Transform* target = &t;
  int writesAfter = 0;
  bool gone = false;
  auto step = [&](float end) {
    // The setter doesn't touch the target. It only counts the calls made after the target is gone.
    return Tween::To(
        target, [] { return 0.0f; }, [&](float) { writesAfter += gone ? 1 : 0; }, end, 0.5f);
  };
  SequenceHandle seq = Tween::Sequence().Append(step(1)).Append(step(2)).SetLoops(-1);
  Frames(5);  // inside the first step
  eng::Destroy(&t.gameObject());
  Frame();  // freed at the end of this frame
  // Set only after the frame in which the object is freed, because a write during that frame still
  // reaches a living target.
  gone = true;
  // Longer than a full 1 s pass, so both steps, and the loop back to the first, would have had
  // time to write. The sequence is endless, so its end can only come from the lost target.
  Frames(40);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(writesAfter, 0) << "no write reaches a destroyed target";
  EXPECT_TRUE(logs.entries().empty()) << logs.Dump();
}

}  // namespace
}  // namespace tween_test

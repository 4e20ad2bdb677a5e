// Control by handle, tag, id or for all; queries; handles that outlive their tween.
#include <functional>

#include "tween_fixture.h"

namespace tween_test {
namespace {

using eng::Ease;
namespace Tween = eng::Tween;
using eng::TweenHandle;
using eng::TweenId;
using eng::Tweens;
using eng::TweenTag;

// The ways to reach one tween: its handle, its tag, its text id, its number id, all.
enum class Via { Handle, Tag, TextId, NumberId, All };
// Labels the failing case in the trace output.
const char* Name(Via v) {
  switch (v) {
    case Via::Handle:
      return "handle";
    case Via::Tag:
      return "tag";
    case Via::TextId:
      return "text id";
    case Via::NumberId:
      return "number id";
    case Via::All:
      return "all";
  }
  // Reached only by a value outside the enum; the cases above cover all five names.
  return "?";
}

// What a test knows about one tween. The callbacks set in Start hold a reference to the probe, so
// it must stay where it is, neither copied elsewhere nor destroyed, for as long as its tween can
// still call them.
struct Probe {
  TweenHandle handle;
  eng::Transform* t = nullptr;
  int completes = 0, kills = 0;
};

// Starts one and the same tween and ends it in any of the five ways, so that a test can loop over
// the ways and expect equal results.
class ControlTest : public TweenTest {
protected:
  // A 1 s linear move of x from 0 to 10, tagged with its transform, with id "a" or 1.
  Probe& Start(Probe& p, Via via) {
    p.t = &Make("moved");
    p.handle = Tween::LocalMoveX(*p.t, 10, 1).SetEase(Ease::Linear).OnComplete([&p] { ++p.completes; }).OnKill([&p] {
      ++p.kills;
    });
    // Only the id under test is set. The handle and the tag need no setup, since the move is
    // tagged with its transform from the start.
    if (via == Via::TextId) p.handle.SetId("a");
    if (via == Via::NumberId) p.handle.SetId(TweenId(1));
    return p;
  }
  // Returns how many tweens were killed. The handle's Kill gives no count to pass on here, so that
  // branch answers 1 and the caller can check all the ways alike.
  int Kill(Via via, const Probe& p, bool complete) {
    switch (via) {
      case Via::Handle:
        p.handle.Kill(complete);
        return 1;
      case Via::Tag:
        return Tweens::Kill(*p.t, complete);
      case Via::TextId:
        return Tweens::Kill("a", complete);
      case Via::NumberId:
        return Tweens::Kill(TweenId(1), complete);
      case Via::All:
        return Tweens::KillAll(complete);
    }
    return 0;
  }
};

constexpr Via kWays[] = {Via::Handle, Via::Tag, Via::TextId, Via::NumberId, Via::All};

TEST_F(ControlTest, KillLeavesTheValueKillWithCompleteFinishesIt) {
  for (Via via : kWays) {
    for (bool complete : {false, true}) {
      SCOPED_TRACE(std::string(Name(via)) + (complete ? ", complete" : ""));
      Probe p;
      Start(p, via);
      // Fifteen frames of 1/30 s are half of the 1 s move, so x is at 10 * 0.5 = 5 when the kill
      // comes.
      Frames(15);
      EXPECT_EQ(Kill(via, p, complete), 1);
      EXPECT_FALSE(p.handle.IsActive());
      const float x = p.t->localPosition().x;
      if (complete) {
        // Completing must land exactly on the end value; the halfway value is a sum of frame steps
        // and gets a tolerance.
        EXPECT_EQ(x, 10.0f);
      } else {
        EXPECT_NEAR(x, 5.0f, 1e-4f);
      }
      EXPECT_EQ(p.completes, complete ? 1 : 0);
      EXPECT_EQ(p.kills, 1);
      // Passes the moment the move would have ended, so a tween that lived on would change x or
      // raise a count.
      Frames(30);
      EXPECT_EQ(p.t->localPosition().x, x) << "a killed tween never moves again";
      EXPECT_EQ(p.completes, complete ? 1 : 0);
      EXPECT_EQ(p.kills, 1);
    }
  }
}

TEST_F(ControlTest, PausePlayToggleAndRestartReachOnlyTheirTween) {
  // The four lambdas do nothing for All, which the loop below leaves out: it would reach the other
  // tween as well. Where a count is checked, 1 means the other tween was not matched.
  auto pause = [](Via via, const Probe& p) {
    switch (via) {
      case Via::Handle:
        p.handle.Pause();
        break;
      case Via::Tag:
        EXPECT_EQ(Tweens::Pause(*p.t), 1);
        break;
      case Via::TextId:
        EXPECT_EQ(Tweens::Pause("a"), 1);
        break;
      case Via::NumberId:
        EXPECT_EQ(Tweens::Pause(TweenId(1)), 1);
        break;
      case Via::All:
        break;
    }
  };
  auto play = [](Via via, const Probe& p) {
    switch (via) {
      case Via::Handle:
        p.handle.Play();
        break;
      case Via::Tag:
        EXPECT_EQ(Tweens::Play(*p.t), 1);
        break;
      case Via::TextId:
        EXPECT_EQ(Tweens::Play("a"), 1);
        break;
      case Via::NumberId:
        EXPECT_EQ(Tweens::Play(TweenId(1)), 1);
        break;
      case Via::All:
        break;
    }
  };
  auto toggle = [](Via via, const Probe& p) {
    switch (via) {
      case Via::Handle:
        p.handle.TogglePause();
        break;
      case Via::Tag:
        Tweens::TogglePause(*p.t);
        break;
      case Via::TextId:
        Tweens::TogglePause("a");
        break;
      case Via::NumberId:
        Tweens::TogglePause(TweenId(1));
        break;
      case Via::All:
        break;
    }
  };
  auto restart = [](Via via, const Probe& p) {
    switch (via) {
      case Via::Handle:
        p.handle.Restart();
        break;
      case Via::Tag:
        Tweens::Restart(*p.t);
        break;
      case Via::TextId:
        Tweens::Restart("a");
        break;
      case Via::NumberId:
        Tweens::Restart(TweenId(1));
        break;
      case Via::All:
        break;
    }
  };
  for (Via via : {Via::Handle, Via::Tag, Via::TextId, Via::NumberId}) {
    SCOPED_TRACE(Name(via));
    Probe p;
    Start(p, via);
    eng::Transform& o = Make("other");
    // Same motion but another target and other ids, so a control that reached too far would show
    // in its position.
    Tween::LocalMoveX(o, 10, 1).SetEase(Ease::Linear).SetId("b").SetId(TweenId(2));
    // The move covers 1 unit in 3 frames. It reaches 1, holds there while paused, plays on to 2,
    // holds at 2 after the first toggle, and goes on to 3 after the second.
    Frames(3);
    pause(via, p);
    EXPECT_FALSE(p.handle.IsPlaying());
    const float held = p.t->localPosition().x;
    EXPECT_NEAR(held, 1.0f, 1e-4f);
    Frames(3);
    EXPECT_EQ(p.t->localPosition().x, held) << "paused";
    EXPECT_NEAR(o.localPosition().x, 2.0f, 1e-4f) << "the other tween goes on";
    play(via, p);
    Frames(3);
    EXPECT_NEAR(p.t->localPosition().x, 2.0f, 1e-4f);
    toggle(via, p);
    Frames(3);
    EXPECT_NEAR(p.t->localPosition().x, 2.0f, 1e-4f);
    toggle(via, p);
    Frames(3);
    EXPECT_NEAR(p.t->localPosition().x, 3.0f, 1e-4f);
    restart(via, p);
    EXPECT_EQ(p.t->localPosition().x, 0.0f) << "restart puts it back at the start at once";
    // A whole run from the start again. The one completion counted below comes from this run,
    // since the restart came before the first could finish.
    Frames(30);
    EXPECT_EQ(p.t->localPosition().x, 10.0f);
    EXPECT_EQ(p.completes, 1);
    Tweens::KillAll();
  }
}

TEST_F(ControlTest, AllAtOnce) {
  eng::Transform& a = Make("a");
  eng::Transform& b = Make("b");
  Tween::LocalMoveX(a, 10, 1).SetEase(Ease::Linear);
  // The move inside the sequence is not counted by itself: the calls for all report 2, the lone
  // move and the sequence.
  Tween::Sequence().Append(Tween::LocalMoveX(b, 10, 1).SetEase(Ease::Linear));
  Frames(3);
  EXPECT_EQ(Tweens::PauseAll(), 2);
  const float ax = a.localPosition().x, bx = b.localPosition().x;
  Frames(3);
  EXPECT_EQ(a.localPosition().x, ax);
  EXPECT_EQ(b.localPosition().x, bx);
  EXPECT_NEAR(bx, 1.0f, 1e-4f);
  EXPECT_EQ(Tweens::PlayAll(), 2);
  // Completes both in the call itself, with no frame in between, and leaves no tween behind.
  EXPECT_EQ(Tweens::CompleteAll(), 2);
  EXPECT_EQ(a.localPosition().x, 10.0f);
  EXPECT_EQ(b.localPosition().x, 10.0f);
  EXPECT_EQ(Tweens::TweenCount(), 0);
}

TEST_F(ControlTest, IsTweeningFollowsTheTag) {
  eng::Transform& t = Make();
  EXPECT_FALSE(Tweens::IsTweening(t));
  auto h = Tween::LocalMoveX(t, 1, 1).SetDelay(0.5f);
  EXPECT_TRUE(Tweens::IsTweening(t)) << "waiting in its delay counts";
  h.Pause();
  EXPECT_TRUE(Tweens::IsTweening(t));
  EXPECT_FALSE(Tweens::IsTweening(t, true)) << "not when only playing ones are asked for";
  h.Play();
  // The 0.5 s delay and the 1 s move together take 45 frames.
  Frames(45);
  EXPECT_FALSE(Tweens::IsTweening(t));
  // An empty tag matches nothing.
  EXPECT_FALSE(Tweens::IsTweening(TweenTag()));
}

// A fade tags every part of a tree with the root object's instance number;
// killing by the root object finds them all and nothing else.
TEST_F(ControlTest, TagsMatchByInstanceNumber) {
  // The tag is the number of the game object, not of its transform, which has a number of its own.
  eng::GameObject* root = eng::GameObject::Create("root");
  eng::Transform& child = Make("child");
  child.SetParent(&root->transform());
  eng::Transform& stranger = Make("stranger");
  const TweenTag byNumber(root->GetInstanceID());
  // SetTarget replaces the tag the move got from its transform, so the child's tag no longer finds
  // this tween.
  Tween::LocalMoveX(child, 1, 1).SetTarget(byNumber);
  Tween::Scale(child, 2.0f, 1).SetTarget(byNumber);
  Tween::Scale(stranger, 2.0f, 1);
  Tween::LocalMoveX(child, 5, 1).SetId("child move");  // tagged with the child's transform
  EXPECT_TRUE(Tweens::IsTweening(root));
  EXPECT_TRUE(Tweens::IsTweening(TweenTag(root->GetInstanceID())));
  EXPECT_FALSE(Tweens::IsTweening(root->transform())) << "the transform is another object";
  // The object pointer and its instance number are the same tag, so both retagged tweens are
  // found.
  EXPECT_EQ(Tweens::Kill(root), 2);
  EXPECT_FALSE(Tweens::IsTweening(root));
  EXPECT_TRUE(Tweens::IsTweening(stranger));
  EXPECT_TRUE(Tweens::IsTweening(child));
  // Only "child move" still carries the child's own tag, as the other two were moved to the
  // root's.
  EXPECT_EQ(Tweens::Kill(TweenTag(child.GetInstanceID())), 1);
  EXPECT_EQ(Tweens::Kill("nothing by this name"), 0);
}

TEST_F(ControlTest, AnEndedTweensHandleIsInertEvenWhenItsSlotIsReused) {
  eng::Transform& t = Make();
  TweenHandle old = Tween::LocalMoveX(t, 1, 0.1f);
  Frames(3);
  EXPECT_FALSE(old.IsActive());
  // The next tween takes the freed slot; the old handle must not reach it.
  TweenHandle fresh = Tween::LocalMoveX(t, 5, 1);
  // Makes sure the situation under test has really come about: with different slots, the checks
  // below would prove nothing about reuse.
  EXPECT_EQ(fresh.ref().index, old.ref().index);
  old.Kill();
  old.Pause();
  old.Complete();
  old.Restart();
  // The setters may still be chained on an ended handle and must change nothing. Had they reached
  // the new tween, its loops would be 3 and its delay 4 instead of 1 and 0, and its end would run
  // the FAIL callback.
  old.SetLoops(3).SetEase(Ease::InBack).SetDelay(4).SetId("x").OnComplete([] { FAIL(); });
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_EQ(fresh.Loops(), 1);
  EXPECT_EQ(fresh.Delay(), 0.0f);
  EXPECT_FALSE(old.IsPlaying());
  // An ended handle answers with zeros, loops included, where a live tween reports at least 1.
  EXPECT_EQ(old.Elapsed(), 0.0f);
  EXPECT_EQ(old.Duration(), 0.0f);
  EXPECT_EQ(old.Loops(), 0);
  Frames(30);
  EXPECT_EQ(t.localPosition().x, 5.0f);
  EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
  // A handle that never had a tween behaves like an ended one.
  TweenHandle none;
  none.Kill();
  EXPECT_FALSE(none);
}

TEST_F(ControlTest, KeptTweenCanBeReplayed) {
  eng::Transform& t = Make();
  int completes = 0;
  auto h = Tween::LocalMoveX(t, 2, 0.5f).SetAutoKill(false).OnComplete([&] { ++completes; });
  Frames(15);
  EXPECT_TRUE(h.IsActive());
  EXPECT_TRUE(h.IsComplete());
  EXPECT_FALSE(h.IsPlaying());
  // A finished tween that is kept stays active for its handle, but the query by tag no longer
  // counts it.
  EXPECT_FALSE(Tweens::IsTweening(t));
  EXPECT_FLOAT_EQ(h.ElapsedPercentage(), 1.0f);
  h.Restart();
  EXPECT_EQ(t.localPosition().x, 0.0f);
  Frames(15);
  EXPECT_EQ(t.localPosition().x, 2.0f);
  EXPECT_EQ(completes, 2);
  // With auto-kill off, finishing does not end the tween, so it has to be killed by hand.
  h.Kill();
  EXPECT_FALSE(h.IsActive());
}

TEST_F(ControlTest, GotoAndRewindMoveWithoutCallbacks) {
  eng::Transform& t = Make();
  int completes = 0, updates = 0;
  auto h = Tween::LocalMoveX(t, 10, 1).SetEase(Ease::Linear).SetLoops(2).OnComplete([&] { ++completes; }).OnUpdate([&] {
    ++updates;
  });
  // 1.5 s into two loops of 1 s is one whole loop and half of the second, so x is at 5 and one
  // loop counts as completed.
  h.Goto(1.5f);
  EXPECT_EQ(t.localPosition().x, 5.0f);
  EXPECT_EQ(h.CompletedLoops(), 1);
  EXPECT_FALSE(h.IsPlaying());
  Frames(3);
  EXPECT_EQ(t.localPosition().x, 5.0f) << "Goto without play leaves it paused";
  h.Play();
  // Three frames take the time from 1.5 to 1.6 s, which puts x at 6.
  Frames(3);
  EXPECT_NEAR(t.localPosition().x, 6.0f, 1e-4f);
  // Like Goto, Rewind leaves the tween paused: the next three frames must not move it.
  h.Rewind();
  EXPECT_EQ(t.localPosition().x, 0.0f);
  Frames(3);
  EXPECT_EQ(t.localPosition().x, 0.0f);
  EXPECT_EQ(completes, 0);
  // Only the three frames after Play count; neither jump calls OnUpdate.
  EXPECT_EQ(updates, 3);
}

// The scale pulse of a side character: play, pause, resume from the start, stop.
TEST_F(ControlTest, PulseStopPauseAndResumeByComponentTag) {
  eng::Transform& t = Make("animal");
  Hook* owner = t.gameObject().AddComponent<Hook>();
  const eng::Vec3 origin = t.localScale();
  // The pulse is found by the component given to SetTarget, although what it animates is the
  // transform.
  Tween::Sequence().Append(Tween::Scale(t, origin * 1.2f, 0.5f)).SetLoops(-1, eng::LoopType::Yoyo).SetTarget(owner);
  Frames(10);
  EXPECT_GT(t.localScale().x, 1.1f);
  EXPECT_EQ(Tweens::Pause(owner), 1);
  const float held = t.localScale().x;
  Frames(10);
  EXPECT_EQ(t.localScale().x, held);
  EXPECT_EQ(Tweens::Restart(owner), 1);
  EXPECT_EQ(t.localScale().x, 1.0f) << "resume starts the pulse over";
  // Fifteen frames are the 0.5 s of the way up, so the scale stands at its 1.2 peak.
  Frames(15);
  EXPECT_NEAR(t.localScale().x, 1.2f, 1e-5f);
  EXPECT_EQ(Tweens::Kill(owner), 1);
  // The kill leaves the scale wherever the pulse had it, so the caller puts it back. The frames
  // after it show that nothing writes over that value.
  t.set_localScale(origin);
  Frames(5);
  EXPECT_EQ(t.localScale().x, 1.0f);
  EXPECT_FALSE(Tweens::IsTweening(owner));
}

// Callbacks may control tweens, the one running included, in the middle of the update.
TEST_F(ControlTest, CallbacksMayKillAndStartTweensDuringTheUpdate) {
  eng::Transform& a = Make("a");
  eng::Transform& b = Make("b");
  eng::Transform& c = Make("c");
  TweenHandle hb = Tween::LocalMoveX(b, 10, 1);
  // Declared before it is assigned because its own callback captures it by reference.
  TweenHandle self;
  int updates = 0;
  self = Tween::LocalMoveX(a, 10, 1).OnUpdate([&] {
    // Acts in the second update only, and kills the running tween from inside its own callback.
    // The third move is started while the update is still going on.
    if (++updates == 2) {
      hb.Kill();
      self.Kill();
      Tween::LocalMoveX(c, 1, 0.1f).SetEase(Ease::Linear);
    }
  });
  Frames(2);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(hb.IsActive());
  // Read after the kills, so the test does not depend on whether b still moved in the frame that
  // ended it.
  const float ax = a.localPosition().x, bx = b.localPosition().x;
  Frames(3);
  EXPECT_EQ(a.localPosition().x, ax);
  EXPECT_EQ(b.localPosition().x, bx);
  EXPECT_EQ(c.localPosition().x, 1.0f);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(Tweens::TweenCount(), 0);
}

// A callback that restarts or completes its own tween takes over: the update
// that called it stops there instead of overwriting the new state.
TEST_F(ControlTest, CallbacksMayRestartOrCompleteTheirOwnTween) {
  eng::Transform& t = Make("looper");
  int completes = 0;
  TweenHandle again;
  again = Tween::LocalMoveX(t, 1, 1).SetEase(Ease::Linear).OnComplete([&] {
    ++completes;
    again.Restart();
  });
  // Three full runs of 30 frames. The last completion falls on the final frame and restarts the
  // tween, so x is back at 0.
  Frames(90);
  EXPECT_EQ(completes, 3);
  EXPECT_TRUE(again.IsActive()) << "restarted from OnComplete, so not auto-killed";
  EXPECT_NEAR(t.localPosition().x, 0.0f, 1e-4f);
  Frames(15);
  EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-4f);
  again.Kill();

  eng::Transform& s = Make("stepper");
  Timeline log;
  eng::SequenceHandle seq = Tween::Sequence();
  seq.AppendCallback(log.Mark("zero"))
      .Append(Tween::LocalMoveX(s, 1, 1).SetEase(Ease::Linear))
      .InsertCallback(0.5f, [&] { seq.Restart(); })
      .InsertCallback(0.6f, log.Mark("never"));
  // The timeline records frame numbers, and 105 frames have run before this. The sequence marks
  // "zero" on its first frame, 106, restarts itself at 0.5 s on frame 120 and marks "zero" again
  // on 121 and 136. The mark at 0.6 s is never reached.
  Frames(31);
  EXPECT_EQ(log.Joined(), "zero@106 zero@121 zero@136");
  EXPECT_LT(s.localPosition().x, 0.55f);
  seq.Kill();

  eng::Transform& k = Make("kept");
  int keptCompletes = 0;
  TweenHandle kept;
  // Completes the tween from its own update callback a little after 0.3 s, far ahead of its 1 s
  // end.
  kept = Tween::LocalMoveX(k, 4, 1).SetAutoKill(false).OnComplete([&] { ++keptCompletes; }).OnUpdate([&] {
    if (kept.Elapsed() > 0.3f) kept.Complete();
  });
  // Runs past the natural end at frame 30, so a second completion by the clock would raise the
  // count to 2.
  Frames(40);
  EXPECT_EQ(keptCompletes, 1);
  EXPECT_TRUE(kept.IsComplete());
  EXPECT_EQ(k.localPosition().x, 4.0f);
}

// Callbacks may be set on a tween that is already playing (and cleared):
// they run from the next update on, as if they had been there from the start.
TEST_F(ControlTest, CallbacksSetOrClearedWhilePlayingTakeEffectAtTheNextUpdate) {
  eng::Transform& t = Make("late");
  TweenHandle h = Tween::LocalMoveX(t, 1, 1).SetEase(Ease::Linear).SetLoops(2);
  Frames(10);
  int updates = 0;
  Timeline log;
  h.OnUpdate([&] { ++updates; }).OnStepComplete(log.Mark("step")).OnComplete(log.Mark("done"));
  Frames(50);
  EXPECT_EQ(updates, 50);
  // The two loops end on frames 30 and 60, counted from the start of the tween and not from when
  // the callbacks were set. On the last frame the step comes before the completion. The ten frames
  // before OnUpdate was set are not made up for, hence 50 updates.
  EXPECT_EQ(log.Joined(), "step@30 step@60 done@60");
  EXPECT_FALSE(h.IsActive());

  eng::Transform& u = Make("cleared");
  int ticks = 0;
  TweenHandle g = Tween::LocalMoveX(u, 1, 1).SetEase(Ease::Linear).OnUpdate([&] { ++ticks; });
  Frames(5);
  // An empty function clears the callback instead of being stored and called.
  g.OnUpdate(std::function<void()>{});
  Frames(5);
  EXPECT_EQ(ticks, 5);
  EXPECT_NEAR(u.localPosition().x, 10.0f / 30.0f, 1e-4f) << "it kept moving without the callback";
}

TEST_F(ControlTest, ClearDropsEverythingSilently) {
  eng::Transform& t = Make();
  int calls = 0;
  auto h = Tween::LocalMoveX(t, 1, 1).OnKill([&] { ++calls; }).OnComplete([&] { ++calls; });
  // Cleared before the first frame, so the move never writes to x. Unlike a kill, it does not call
  // OnKill.
  Tweens::Clear();
  EXPECT_FALSE(h.IsActive());
  Frames(40);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(t.localPosition().x, 0.0f);
}

}  // namespace
}  // namespace tween_test

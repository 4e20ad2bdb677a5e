// Destroyed targets end tweens silently; exceptions from callbacks, getters
// and setters are logged with the target's name and end only that tween.
#include <stdexcept>

#include "eng/scene/world.h"
#include "tween_fixture.h"

namespace tween_test {
namespace {

using eng::Ease;
namespace Tween = eng::Tween;
using eng::Tweens;
using eng::TweenTag;

// Gives the tween a plain field to animate, which goes away with its component while the game
// object lives on.
class Tint : public eng::Component {
public:
  float alpha = 1;
};

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
  eng::Transform& t = Make("doomed");
  eng::Transform& other = Make("other");
  int calls = 0;
  auto move = Tween::LocalMoveX(t, 10, 1).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
  // Still waiting in its 5 s delay when the target goes, so a tween that has not started moving is
  // covered too.
  auto delayed = Tween::Scale(t, 2.0f, 1).SetDelay(5).OnKill([&] { ++calls; });
  Tween::LocalMoveX(other, 10, 1).SetEase(Ease::Linear);
  Frames(5);
  // The tag is built from the instance number while the transform still exists; the checks after
  // the destruction use it instead of touching the freed object.
  const TweenTag tag(t.GetInstanceID());
  eng::Destroy(&t.gameObject());
  EXPECT_TRUE(move.IsActive()) << "alive until the end of the frame";
  Frame();  // the object is freed at the end of this frame
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(delayed.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(tag));
  EXPECT_EQ(Tweens::Kill(tag), 0) << "nothing left to kill, and no OnKill";
  Frame();
  EXPECT_EQ(Tweens::TweenCount(), 1);
  // With the seven frames before, this takes the other move past its 30 frames, so it must have
  // reached its end value undisturbed.
  Frames(30);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(other.localPosition().x, 10.0f);
  EXPECT_TRUE(logs.entries().empty()) << logs.Dump();
}

TEST_F(TweenTest, ComponentTargetOrTagGoneEndsTheTweenSilently) {
  eng::Transform& t = Make("painted");
  Tint* tint = t.gameObject().AddComponent<Tint>();
  // The two components sit on one game object and only they are destroyed. The transform stays
  // alive, so what ends each tween can only be the component it is tied to.
  Hook* owner = t.gameObject().AddComponent<Hook>();
  int calls = 0;
  // The component form of To: the lambdas may use the raw pointer because the
  // tween stops once the component is gone.
  auto fade = Tween::To(
                  tint, [tint] { return tint->alpha; }, [tint](float a) { tint->alpha = a; }, 0.0f, 1)
                  .OnComplete([&] { ++calls; });
  // It loops forever and animates a transform that survives, so only the loss of the owner set by
  // SetTarget can end it.
  auto pulse = Tween::Sequence()
                   .Append(Tween::Scale(t, 1.2f, 0.5f))
                   .AppendCallback([&] { ++calls; })
                   .SetLoops(-1)
                   .SetTarget(owner);
  // Three frames are 0.1 s, well before the pulse's callback at 0.5 s and the fade's end at 1 s.
  // The count must therefore still be zero at the end.
  Frames(3);
  eng::Destroy(tint);
  eng::Destroy(owner);
  Frames(2);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(pulse.IsActive());
  Frames(40);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(logs.entries().empty()) << logs.Dump();
}

// The tag is what a tween is found by; its links are what end it. Retagging
// moves the first, drops the link of the tag it replaces, and never drops the
// link to the object it animates.
TEST_F(TweenTest, RetaggingChangesWhatFindsATweenNotWhatEndsIt) {
  enum class Retag { Number, Owner, OwnerThenNumber };
  enum class Doomed { Target, Owner };
  struct Case {
    const char* name;
    Retag retag;
    Doomed doomed;
    // Whether destroying the doomed object is expected to end the tween.
    bool ends;
  };
  const Case cases[] = {
      {"a bare number keeps the target's link", Retag::Number, Doomed::Target, true},
      {"an object tag links its object", Retag::Owner, Doomed::Owner, true},
      {"an object tag keeps the target's link", Retag::Owner, Doomed::Target, true},
      {"a number replacing an object tag drops that object's link", Retag::OwnerThenNumber, Doomed::Owner, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Transform& t = Make("target");
    eng::Transform& owner = Make("owner");
    const TweenTag number(4242);
    int calls = 0;
    auto move = Tween::LocalMoveX(t, 10, 1).OnKill([&] { ++calls; });
    // The two conditions are written as exclusions so that OwnerThenNumber passes through both,
    // the owner first and then the number. Swapping the lines would leave the owner as the last
    // tag and break the fourth case.
    if (c.retag != Retag::Number) move.SetTarget(&owner.gameObject());
    if (c.retag != Retag::Owner) move.SetTarget(number);
    // The owner object finds the tween only when it was the last tag set; in the other cases the
    // number does.
    const TweenTag findBy = c.retag == Retag::Owner ? TweenTag(&owner.gameObject()) : number;
    EXPECT_FALSE(Tweens::IsTweening(&t)) << "the animated transform is no longer its tag";
    EXPECT_TRUE(Tweens::IsTweening(findBy));
    eng::Destroy(c.doomed == Doomed::Target ? &t.gameObject() : &owner.gameObject());
    Frames(2);
    EXPECT_EQ(move.IsActive(), !c.ends);
    EXPECT_EQ(Tweens::IsTweening(findBy), !c.ends);
    // Reaches the tween only if it outlived the destruction. In the fourth case that gives one
    // OnKill call; in the others the tween is already gone and the count stays at zero.
    Tweens::KillAll();
    EXPECT_EQ(calls, c.ends ? 0 : 1) << "a link ends it silently; a kill calls OnKill";
    // Destroys whichever object of the pair is left, so that a case leaves no objects behind for
    // the next one.
    if (c.doomed == Doomed::Owner) eng::Destroy(&t.gameObject());
    if (c.doomed == Doomed::Target) eng::Destroy(&owner.gameObject());
    Frame();
  }
  EXPECT_TRUE(logs.entries().empty()) << logs.Dump();
}

TEST_F(TweenTest, DestroyedTargetInsideASequenceEndsTheSequence) {
  eng::Transform& a = Make("a");
  eng::Transform& b = Make("b");
  int later = 0;
  auto seq =
      Tween::Sequence().Append(Tween::LocalMoveX(a, 1, 0.5f)).Append(Tween::LocalMoveX(b, 1, 0.5f)).AppendCallback([&] {
        ++later;
      });
  // Five frames are a third of the way through the first move, which takes 15.
  Frames(5);
  eng::Destroy(&b.gameObject());  // not reached yet: the sequence finds out when it gets there
  Frames(40);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(later, 0);
  // The first move ran to its end, since the sequence stops only on reaching the step whose target
  // is gone.
  EXPECT_EQ(a.localPosition().x, 1.0f);
  EXPECT_TRUE(logs.entries().empty()) << logs.Dump();
}

TEST_F(TweenTest, ThrowingCallbacksAreContainedAndNamed) {
  // A case names the place that throws, in the words the log line must hold after "tween ", and
  // builds a tween on the given transform that throws there.
  struct Case {
    const char* what;
    std::function<eng::TweenHandle(eng::Transform&)> make;
  };
  const Case cases[] =
      {
          {"OnComplete",
           [](eng::Transform& t) {
    return Tween::LocalMoveX(t, 1, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
           }},
          {"OnUpdate",
           [](eng::Transform& t) {
    return Tween::LocalMoveX(t, 1, 0.1f).OnUpdate([] { throw std::runtime_error("boom"); });
           }},
             {"OnStart",
              [](eng::Transform& t) {
    return Tween::LocalMoveX(t, 1, 0.1f).OnStart([] { throw std::runtime_error("boom"); });
              }},
      {"setter",
       [](eng::Transform& t) {
    // The lambdas never use the transform. It is passed as the target so that the log line has an
    // object to name.
    return Tween::To(
        &t, [] { return 0.0f; }, [](float) { throw std::runtime_error("boom"); }, 1.0f, 0.1f);
       }},
      {"getter",
       [](eng::Transform& t) {
    return Tween::To(
        &t, []() -> float { throw std::runtime_error("boom"); }, [](float) {}, 1.0f, 0.1f);
       }},
      {"ease curve",
       [](eng::Transform& t) {
    return Tween::LocalMoveX(t, 1, 0.1f).SetEase([](float) -> float { throw std::runtime_error("boom"); });
       }},
      {"sequence callback",
       [](eng::Transform& t) {
    // The sequence gets no target of its own, yet the log must still name 'Bad', which it is
    // connected to only through the move inside it.
    eng::SequenceHandle s = Tween::Sequence();
    s.Append(Tween::LocalMoveX(t, 1, 0.1f)).AppendCallback([] { throw std::logic_error("boom"); });
    return eng::TweenHandle(s);
       }},
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, because the checks below expect exactly one error and read the first
    // entry.
    logs.Clear();
    eng::Transform& bad = Make("Bad");
    eng::Transform& good = Make("Good");
    int killed = 0;
    eng::TweenHandle h = c.make(bad).OnKill([&] { ++killed; });
    // Lasts 0.2 s, which is the six frames run below, so it must be exactly at its end value while
    // the failing tween beside it is ended.
    Tween::LocalMoveX(good, 2, 0.2f).SetEase(Ease::Linear);
    Frames(6);
    EXPECT_FALSE(h.IsActive()) << "the failing tween is ended";
    EXPECT_EQ(killed, 0) << "ended as a failure, not killed by the game";
    EXPECT_EQ(good.localPosition().x, 2.0f) << "the others go on";
    // An ASSERT rather than an EXPECT, because the next line reads the first log entry, which must
    // exist.
    ASSERT_EQ(logs.Errors(), 1) << logs.Dump();
    const std::string& line = logs.entries()[0].text;
    EXPECT_NE(line.find(std::string("tween ") + c.what), std::string::npos) << line;
    EXPECT_NE(line.find("'Bad'"), std::string::npos) << line;
    EXPECT_NE(line.find("boom"), std::string::npos) << line;
  }
}

TEST_F(TweenTest, ThrowingOnKillIsLoggedAndTheKillStands) {
  eng::Transform& t = Make("Quitter");
  auto h = Tween::LocalMoveX(t, 1, 1).OnKill([] { throw std::runtime_error("on kill"); });
  Frames(2);
  h.Kill();
  EXPECT_FALSE(h.IsActive());
  // Checked before another frame runs: the exception is caught and logged inside Kill itself and
  // does not reach the caller. The three frames after it must add no second error.
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "'Quitter'"), 1) << logs.Dump();
  Frames(3);
  EXPECT_EQ(logs.Errors(), 1);
}

}  // namespace
}  // namespace tween_test

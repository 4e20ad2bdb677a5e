// Each kind of tween: from its start through the eased midpoint to its exact end.
#include <cmath>
#include <functional>

#include "tween_fixture.h"

namespace tween_test {
namespace {

using eng::Ease;
using eng::Quat;
using eng::RotateMode;
using eng::Transform;
namespace Tween = eng::Tween;
using eng::TweenHandle;
using eng::Vec2;
using eng::Vec3;

// A colour a test can tween through getter and setter.
class Tint : public eng::Component {
public:
  // The start value matters: from white, a 0.75 ease to {0, 0.5, 1, 0} gives r 0.25, g 0.625 and a
  // 0.25, which is the midpoint ColorWithTarget expects.
  eng::Color color = eng::Color::White();
};

// One row of the table. The test calls setup, read, make and then read again after some frames, so
// setup has to leave the object in the state the tween starts from, and read must work before the
// tween exists.
struct KindCase {
  const char* name;
  std::function<void(Transform&)> setup;
  std::function<TweenHandle(Transform&)> make;  // a 1 s tween
  std::function<Vec3(Transform&)> read;
  Vec3 mid;  // at 0.5 s
  Vec3 end;
  // Left at 0, the end value has to be hit exactly. Only rows whose result is computed back from a
  // parent or a rotation allow some slack.
  float endTolerance = 0;  // world values and angles go through matrices or quaternions
};

Vec3 World(Transform& t) { return t.position(); }
Vec3 Local(Transform& t) { return t.localPosition(); }
Vec3 LocalScale(Transform& t) { return t.localScale(); }
// The angle is packed into x so that rotation rows can share the Vec3 comparison. It comes back
// wrapped to half a turn either way, so a rotation to 270 is read as -90.
Vec3 LocalZ(Transform& t) { return {ZAngle(t.localRotation()), 0, 0}; }
Vec3 WorldZ(Transform& t) { return {ZAngle(t.rotation()), 0, 0}; }
// A Vec3 has room for three channels, so blue is left out and alpha is read in its place. The Tint
// is dereferenced unchecked, so setup must have added it before the first read.
Vec3 TintRga(Transform& t) {
  eng::Color c = t.gameObject().GetComponent<Tint>()->color;
  return {c.r, c.g, c.a};
}
// For rows that start from the default transform: position 0, scale 1, no rotation.
void Nothing(Transform&) {}
void At(Transform& t, Vec3 p) { t.set_localPosition(p); }

// OutQuad (the default) at half time is 0.75 of the way.
const KindCase kCases[] =
    {
        {"MoveUnderParent",
         [](Transform& t) {
  // With the parent at x = 10 the child starts at world (10, 0, 0), so three quarters of the way
  // to (14, 4, 0) is (13, 3, 0). A tween that mixed up local and world space would miss both
  // values.
  Transform& parent = eng::GameObject::Create("parent")->transform();
  parent.set_localPosition({10, 0, 0});
  // Passing false keeps the child's local position, which puts it at world x = 10. Keeping its
  // world position would start it at 0 and move the midpoint to 10.5.
  t.SetParent(&parent, false);
         },
         [](Transform& t) {
  return Tween::Move(t, {14, 4, 0}, 1);
        },
        World,
        {13, 3, 0},
        {14, 4, 0},
        1e-5f},
               {"LocalMove",
                [](Transform& t) {
  At(t, {1, 1, 0});
                },
                [](Transform& t) {
  // Each axis covers 0.75 of its own distance: 1 to 5 gives 4, 1 to -3 gives -2, and 0 to 2 gives
  // 1.5.
  return Tween::LocalMove(t, {5, -3, 2}, 1);
               },
               Local, {4, -2, 1.5f}, {5, -3, 2}},
               {"MoveXKeepsYZ",
                [](Transform& t) {
  // The y and z values are not zero, so a single-axis move that wrote the whole vector with zeros
  // would be noticed.
  At(t, {1, 2, 3});
                },
                [](Transform& t) {
  return Tween::MoveX(t, 5, 1);
               },
               World, {4, 2, 3}, {5, 2, 3}},
               {"MoveYKeepsXZ",
                [](Transform& t) {
  At(t, {1, 2, 3});
                },
                [](Transform& t) { return Tween::MoveY(t, -2, 1); },
                World,
                {1, -1, 3},
                {1, -2, 3}},
    {"LocalMoveX", Nothing, [](Transform& t) { return Tween::LocalMoveX(t, 8, 1); }, Local, {6, 0, 0}, {8, 0, 0}},
    {"LocalMoveY", Nothing, [](Transform& t) { return Tween::LocalMoveY(t, 8, 1); }, Local, {0, 6, 0}, {0, 8, 0}},
    // One hop, linear: at half time halfway across and at the top of the hop.
    {"JumpOnce",
     Nothing,
     [](Transform& t) {
  return Tween::Jump(t, {4, 0, 0}, 2, 1, 1).SetEase(Ease::Linear);
     },
     World,
     {2, 2, 0},
     {4, 0, 0}},
    // Two hops: at half time it touches the straight path between them.
    {"LocalJumpTwice",
     Nothing,
     [](Transform& t) {
  // The hop height is added to the straight path, which also climbs to y = 1. Between the two hops
  // the added height is 0, so y is just the path's 0.5.
  return Tween::LocalJump(t, {4, 1, 0}, 1, 2, 1).SetEase(Ease::Linear);
     },
     Local,
     {2, 0.5f, 0},
     {4, 1, 0}},
    {"ScaleUniform",
     Nothing,
     [](Transform& t) { return Tween::Scale(t, 3.0f, 1); },
     LocalScale,
     {2.5f, 2.5f, 2.5f},
     {3, 3, 3}},
    {"ScaleVector",
     Nothing,
     [](Transform& t) {
  // Starting from scale 1, the axes reach 1 + 0.75 * 1 = 1.75 and 1 + 0.75 * 3 = 3.25. The z axis
  // already has its end value and must stay there.
  return Tween::Scale(t, Vec3{2, 4, 1}, 1);
     },
     LocalScale,
     {1.75f, 3.25f, 1},
     {2, 4, 1}},
    {"LocalRotateZ",
     Nothing,
     [](Transform& t) { return Tween::LocalRotateZ(t, 90, 1); },
     LocalZ,
     {67.5f, 0, 0},
     {90, 0, 0},
     1e-3f},
    {"RotateZUnderRotatedParent",
     [](Transform& t) {
  Transform& parent = eng::GameObject::Create("parent")->transform();
  // The child inherits 30 degrees, so its world angle runs from 30 to 110 and stands at 30 + 0.75
  // * 80 = 90 at half time.
  parent.set_localRotation(Quat::EulerZ(30));
  t.SetParent(&parent, false);
     },
     [](Transform& t) {
  return Tween::RotateZ(t, 110, 1);
    },
    WorldZ, {90, 0, 0}, {110, 0, 0}, 1e-3f},
    {"RotateQuaternion",
     Nothing,
     [](Transform& t) { return Tween::Rotate(t, Quat::EulerZ(-60), 1); },
     WorldZ,
     {-45, 0, 0},
     {-60, 0, 0},
     1e-3f},
    // Fast takes the short way: 0 -> 270 turns -90.
    {"EulerFastShortWay",
     Nothing,
     [](Transform& t) {
  // 270 and -90 are the same orientation. The short way covers -90 degrees, and 0.75 of that is
  // -67.5.
  return Tween::LocalRotate(t, Vec3{0, 0, 270}, 1);
     },
     LocalZ,
     {-67.5f, 0, 0},
     {-90, 0, 0},
     1e-3f},
    {"EulerBeyond360LongWay",
     Nothing,
     [](Transform& t) {
  // Here the angle really runs up to 270, so linear half time is 135. The end is still read as
  // -90, because the final orientation is the same as in the short-way row.
  return Tween::LocalRotate(t, Vec3{0, 0, 270}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
     },
     LocalZ,
     {135, 0, 0},
     {-90, 0, 0},
     1e-3f},
    {"FloatGetterSetter",
     Nothing,
     [](Transform& t) {
  // t is itself a reference, so the lambdas refer to the Transform and not to the parameter of
  // make. That is why they can still be called after make has returned.
  return Tween::To([&t] { return t.localPosition().x; },
                   [&t](float x) {
    t.set_localPosition({x, t.localPosition().y, 0});
  },
                   10.0f, 1);
     },
     Local,
     {7.5f, 0, 0},
     {10, 0, 0}},
    {"Vec2GetterSetter",
     [](Transform& t) {
  At(t, {0, 0, 5});
     },
     [](Transform& t) {
  return Tween::To([&t] { return t.localPosition().xy(); },
                   [&t](Vec2 p) {
    // z is read again at each write, so the 5 from setup survives a tween that knows only x and y.
    t.set_localPosition({p, t.localPosition().z});
  },
                   Vec2{4, 8}, 1);
    },
    Local, {3, 6, 5}, {4, 8, 5}},
    {"Vec3GetterSetter",
     Nothing,
     [](Transform& t) {
  // The three axes move in different directions and by different amounts from 1: down to 0.25, up
  // to 1.75 and up to 4 at half time.
  return Tween::To([&t] { return t.localScale(); }, [&t](Vec3 s) { t.set_localScale(s); }, Vec3{0, 2, 5}, 1);
     },
     LocalScale,
     {0.25f, 1.75f, 4},
     {0, 2, 5}},
    {"ColorWithTarget",
     [](Transform& t) {
  // The component has to be added here, because the test reads the colour before it calls make.
  t.gameObject().AddComponent<Tint>();
     },
     [](Transform& t) {
  Tint* tint = t.gameObject().GetComponent<Tint>();
  // The overload with a leading target ties the tween to an object. The lambdas copy the pointer,
  // since the local variable tint is gone once make returns.
  return Tween::To(
      tint, [tint] { return tint->color; }, [tint](eng::Color c) { tint->color = c; }, eng::Color{0, 0.5f, 1, 0}, 1);
    },
    TintRga, {0.25f, 0.625f, 0.25f}, {0, 0.5f, 0}},
    };

// Every row runs as a test of its own with a new fixture, so objects and logs from one kind don't
// reach the next.
class KindTest : public TweenTest, public ::testing::WithParamInterface<KindCase> {};

// The frame counts imply a step of 1/30 s: 15 frames reach half time, 29 leave the tween active,
// and the 30th ends it. Checking frames 29 and 30 separately catches a tween that ends one frame
// early or late.
TEST_P(KindTest, ReachesEasedMidpointAndExactEnd) {
  const KindCase& c = GetParam();
  Transform& t = Make("obj");
  c.setup(t);
  // Read after setup and before make, so it holds the placed value even if creating the tween were
  // to move something.
  const Vec3 start = c.read(t);
  TweenHandle h = c.make(t);
  ExpectNear(c.read(t), start);  // nothing moves before the first frame
  Frames(15);
  ExpectNear(c.read(t), c.mid, 2e-3f);
  Frames(14);
  EXPECT_TRUE(h.IsActive());
  Frame();
  EXPECT_FALSE(h.IsActive()) << "a 1 s tween ends on frame 30";
  ExpectNear(c.read(t), c.end, c.endTolerance);
  // A row can reach the right values and still log an error on the way, so the log is checked as
  // well.
  EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

// The name becomes part of the test's name, so each row needs a unique one made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Kinds, KindTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KindCase>& p) { return std::string(p.param.name); });

// The final orientation of a 720 degree turn equals the start, so looking at the end alone would
// prove nothing. The test adds up the change of each frame instead.
TEST_F(TweenTest, FastBeyond360SpinsThroughEveryDegree) {
  Transform& t = Make();
  Tween::LocalRotateZ(t, 720, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  float turned = 0, last = 0;
  for (int i = 0; i < 30; ++i) {
    Frame();
    float z = ZAngle(t.localRotation());
    float step = z - last;
    // The angle wraps at half a turn. From frame 7 to frame 8 it goes from 168 to -168 (192
    // wrapped), a raw step of -336, and adding 360 restores the real 24.
    if (step < -180) step += 360;
    turned += step;
    last = z;
    EXPECT_NEAR(step, 24.0f, 1e-2f) << "frame " << i + 1;  // 720 degrees over 30 frames
  }
  // The tolerance is wider than zero because rounding from 30 readings adds up.
  EXPECT_NEAR(turned, 720.0f, 0.05f);
}

TEST_F(TweenTest, JumpHopsFollowAParabola) {
  Transform& t = Make();
  // The arguments after the end point are the hop height 2, the number of hops 3 and the duration
  // 1.
  Tween::LocalJump(t, {3, 0, 0}, 2, 3, 1).SetEase(Ease::Linear);
  // Three hops of 1/3 s (10 frames): tops at frames 5, 15, 25, ground at 10, 20.
  Frames(5);
  // Frame 5 is a sixth of the way, so x = 3 / 6 = 0.5, and it is the middle of the first hop,
  // where y is the full height.
  ExpectNear(t.localPosition(), {0.5f, 2, 0}, 1e-3f);
  Frames(5);
  ExpectNear(t.localPosition(), {1, 0, 0}, 1e-3f);
  Frames(3);  // 0.3 into the second hop: 4 * 0.3 * 0.7 = 0.84 of its height
  ExpectNear(t.localPosition(), {1.3f, 2 * 0.84f, 0}, 1e-3f);
  Frames(17);
  ExpectNear(t.localPosition(), {3, 0, 0}, 0);
}

TEST_F(TweenTest, PunchSwingsOutAndBackAndEndsAtTheStart) {
  // secondSwing is a fraction of the punch and carries the sign of the swing back: -0.5 times the
  // elasticity.
  struct Case {
    float elasticity;
    float secondSwing;
  };
  // vibrato 2 over 1 s: waypoints at thirds: out to +punch, back by half the
  // punch times the elasticity, then home.
  for (Case c : {Case{1.0f, -0.5f}, Case{0.5f, -0.25f}, Case{0.0f, 0.0f}}) {
    SCOPED_TRACE(c.elasticity);
    // Starting away from the origin shows that the punch is added to the position and doesn't
    // replace it.
    Transform& t = Make("punched", {1, 1, 0});
    Tween::PunchPosition(t, {3, 0, 0}, 1, 2, c.elasticity).SetEase(Ease::Linear);
    Frames(10);
    ExpectNear(t.localPosition(), {4, 1, 0}, 1e-3f);
    Frames(10);
    // With a punch of 3 from x = 1 the three cases give 1 - 1.5 = -0.5, 1 - 0.75 = 0.25, and 1
    // when there is no elasticity.
    ExpectNear(t.localPosition(), {1 + 3 * c.secondSwing, 1, 0}, 1e-3f);
    Frames(10);
    ExpectNear(t.localPosition(), {1, 1, 0}, 0);
  }
}

TEST_F(TweenTest, PunchScaleAndRotationReturnToTheirStart) {
  Transform& t = Make();
  t.set_localScale({2, 2, 1});
  // Both punches last 15 frames and run on the same object at once, each on its own property.
  Tween::PunchScale(t, {0.5f, 0.5f, 0}, 0.5f, 10, 1);
  Tween::PunchRotation(t, {0, 0, 30}, 0.5f, 10, 1);
  // Frames need not land exactly on a peak, so the largest value seen is compared with a loose
  // lower bound and a tight upper one: the start plus the full punch, 2 + 0.5 for scale and 30 for
  // the angle.
  float maxScale = 0, maxAngle = 0;
  for (int i = 0; i < 15; ++i) {
    Frame();
    maxScale = std::max(maxScale, t.localScale().x);
    // The rotation swings to both sides, so its size is compared without the sign.
    maxAngle = std::max(maxAngle, std::fabs(ZAngle(t.localRotation())));
  }
  EXPECT_GT(maxScale, 2.3f);
  EXPECT_LE(maxScale, 2.5f + 1e-4f);
  EXPECT_GT(maxAngle, 15.0f);
  EXPECT_LE(maxAngle, 30.0f + 1e-2f);
  ExpectNear(t.localScale(), {2, 2, 1}, 0);
  EXPECT_NEAR(ZAngle(t.localRotation()), 0.0f, 1e-3f);
}

TEST_F(TweenTest, ShakeStaysWithinStrengthRepeatsWithTheSeedAndEndsAtTheStart) {
  auto run = [&](uint64_t seed, bool fadeOut) {
    // Seeding at the start of each run makes it independent of whatever random numbers earlier
    // runs have used.
    eng::Random::Current().Seed(seed);
    Transform& t = Make("shaken", {5, 5, 2});
    Tween::ShakePosition(t, 1, Vec3{1, 0.5f, 0}, 10, 90, fadeOut).SetEase(Ease::Linear);
    std::vector<Vec3> path;
    for (int i = 0; i < 30; ++i) {
      Frame();
      // Taking off the start leaves the pure shake offset, so the limits are the strengths
      // themselves and paths from different runs can be compared frame by frame.
      Vec3 d = t.localPosition() - Vec3{5, 5, 2};
      EXPECT_LE(std::fabs(d.x), 1.0f + 1e-4f);
      EXPECT_LE(std::fabs(d.y), 0.5f + 1e-4f);
      EXPECT_EQ(d.z, 0.0f) << "a shake without z strength keeps z";
      path.push_back(d);
    }
    // Offsets are added to a remembered start, and the last frame must leave no remainder of them.
    ExpectNear(t.localPosition(), {5, 5, 2}, 0);
    return path;
  };
  // a and b share a seed, c has another. Each run plays to its end before the next begins, so the
  // random draws of two shakes never mix.
  auto a = run(11, true), b = run(11, true), c = run(12, true);
  float same = 0, differ = 0, moved = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    // Only the largest difference is kept. If that is exactly 0, each frame of both paths agrees.
    same = std::max(same, (a[i] - b[i]).Length());
    differ = std::max(differ, (a[i] - c[i]).Length());
    moved = std::max(moved, a[i].Length());
  }
  EXPECT_EQ(same, 0.0f) << "the same seed shakes the same way";
  EXPECT_GT(differ, 0.1f) << "another seed shakes another way";
  EXPECT_GT(moved, 0.3f);
  // With fade-out the last third shakes less than the first.
  auto biggest = [](const std::vector<Vec3>& p, size_t from, size_t to) {
    // The range excludes its upper index.
    float m = 0;
    for (size_t i = from; i < to; ++i) m = std::max(m, p[i].Length());
    return m;
  };
  // Index 29 is frame 30, where the shake is already back at the start, so the last third stops
  // before it.
  EXPECT_LT(biggest(a, 20, 29), biggest(a, 0, 10));
  auto steady = run(11, false);
  // With the same seed, the only change is the fade, so the larger late offsets come from leaving
  // it out.
  EXPECT_GT(biggest(steady, 20, 29), biggest(a, 20, 29));
}

TEST_F(TweenTest, ShakeRotationAndScaleAffectOnlyTheirAxes) {
  Transform& t = Make();
  Tween::ShakeRotation(t, 0.5f, 20.0f, 10, 0, false);
  Tween::ShakeScale(t, 0.5f, 0.2f);
  float maxAngle = 0;
  // 14 of the 15 frames: the checks inside the loop cover the running shake, and the frame after
  // the loop ends it.
  for (int i = 0; i < 14; ++i) {
    Frame();
    maxAngle = std::max(maxAngle, std::fabs(ZAngle(t.localRotation())));
    EXPECT_NEAR(t.localRotation().EulerAngles().x, 0.0f, 1e-3f);
    // Exact equality, because a scale shake must not write a changed z at all.
    EXPECT_EQ(t.localScale().z, 1.0f);
  }
  EXPECT_GT(maxAngle, 10.0f);
  EXPECT_LE(maxAngle, 20.0f + 1e-2f);
  Frame();
  EXPECT_NEAR(ZAngle(t.localRotation()), 0.0f, 1e-4f);
  ExpectNear(t.localScale(), {1, 1, 1}, 0);
}

TEST_F(TweenTest, DelayTweenOnlyTakesTime) {
  Timeline log;
  Tween::Delay(0.5f).OnComplete(log.Mark("done"));
  Tween::DelayedCall(0.2f, log.Mark("call"));
  Frames(20);
  // 0.2 s is frame 6 and 0.5 s is frame 15. Running on to frame 20 shows that neither callback
  // fires twice.
  EXPECT_EQ(log.Joined(), "call@6 done@15");
}

TEST_F(TweenTest, FromJumpsAtOnceAndTweensBackToTheCurrentValue) {
  Transform& t = Make();
  t.set_localScale({2, 2, 2});
  // The pop-in of a popup: from 0.7 back to where it was, with out-back.
  Tween::Scale(t, 0.7f, 0.3f).From().SetEase(Ease::OutBack);
  // Checked before any frame has run, since From has to apply the start value at once or the popup
  // would flash at full size.
  ExpectNear(t.localScale(), {0.7f, 0.7f, 0.7f}, 0);
  // 0.3 s is 9 frames. After 5 of them out-back has already passed the end value, and the
  // remaining 4 settle it.
  Frames(5);
  EXPECT_GT(t.localScale().x, 2.0f) << "out-back overshoots";
  Frames(4);
  ExpectNear(t.localScale(), {2, 2, 2}, 0);

  Transform& u = Make("u", {1, 0, 0});
  // Given a value, From replaces only the start and keeps the end at 5, so half time lies at (-3 +
  // 5) / 2 = 1.
  Tween::LocalMove(u, {5, 0, 0}, 1).From(Vec3{-3, 0, 0}).SetEase(Ease::Linear);
  ExpectNear(u.localPosition(), {-3, 0, 0}, 0);
  Frames(15);
  ExpectNear(u.localPosition(), {1, 0, 0}, 1e-4f);

  Transform& v = Make("v", {1, 2, 0});
  Tween::LocalMoveY(v, 4, 1).From(1.0f, true).SetEase(Ease::Linear);  // from y = 2 + 1
  ExpectNear(v.localPosition(), {1, 3, 0}, 0);
  Frames(30);
  ExpectNear(v.localPosition(), {1, 4, 0}, 0);
  EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(TweenTest, FromValueOfTheWrongTypeIsRefused) {
  Transform& t = Make();
  // From accepts a colour at compile time even on a position tween, so the mismatch can only be
  // reported at run time. The object must not jump when that happens.
  Tween::LocalMove(t, {1, 0, 0}, 1).From(eng::Color::Black());
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "does not match"), 1) << logs.Dump();
  ExpectNear(t.localPosition(), {0, 0, 0}, 0);
}

TEST_F(TweenTest, RelativeMovesAddToTheStart) {
  Transform& t = Make("t", {1, 2, 0});
  // Ends at (1 + 2, 2 - 1) = (3, 1). The mask below goes from 2 to 2 - 4 = -2 and passes 0 at half
  // time.
  Tween::LocalMove(t, {2, -1, 0}, 1).SetRelative();
  Transform& mask = Make("mask", {0, 2, 0});
  Tween::LocalMoveY(mask, -4, 1).SetRelative().SetEase(Ease::Linear);
  Transform& r = Make("r");
  r.set_localRotation(Quat::EulerZ(30));
  // The end is 30 + 360 = 390 degrees, which reads as 30 again.
  Tween::LocalRotateZ(r, 360, 1, RotateMode::FastBeyond360).SetRelative();
  Frames(15);
  ExpectNear(mask.localPosition(), {0, 0, 0}, 1e-4f);
  Frames(15);
  ExpectNear(t.localPosition(), {3, 1, 0}, 0);
  ExpectNear(mask.localPosition(), {0, -2, 0}, 0);
  EXPECT_NEAR(ZAngle(r.localRotation()), 30.0f, 1e-3f);
}

TEST_F(TweenTest, TwoSingleAxisMovesRunSideBySide) {
  Transform& t = Make();
  Tween::MoveX(t, 4, 1).SetEase(Ease::Linear);
  // This move ends on frame 15 while the x move goes on. If MoveX wrote back a whole position
  // remembered from its start, y would fall from 2 to 0.
  Tween::MoveY(t, 2, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  ExpectNear(t.position(), {2, 2, 0}, 1e-4f);
  Frames(15);
  ExpectNear(t.position(), {4, 2, 0}, 0);
}

TEST_F(TweenTest, CustomCurveAndEaseParameters) {
  Transform &a = Make("a"), &b = Make("b");
  // At half time the cube gives 0.125, so x is 1.25.
  Tween::LocalMoveX(a, 10, 1).SetEase([](float t) { return t * t * t; });
  Tween::LocalMoveX(b, 10, 1).SetEase(Ease::OutBack, 3.0f);
  Frames(15);
  EXPECT_NEAR(a.localPosition().x, 1.25f, 1e-3f);
  // The expected value comes from EvaluateEase itself, so this checks that the extra parameter
  // reaches the curve, not the shape of the curve.
  EXPECT_NEAR(b.localPosition().x, 10 * eng::EvaluateEase(Ease::OutBack, 0.5f, 3.0f), 1e-3f);
  Frames(15);
  EXPECT_EQ(a.localPosition().x, 10.0f);
  EXPECT_EQ(b.localPosition().x, 10.0f);
}

// An ease read from data may be out of range: it plays as Linear, like
// EvaluateEase, instead of reaching past the table of curves.
TEST_F(TweenTest, UnknownEasePlaysLinear) {
  Transform& t = Make();
  Tween::LocalMoveX(t, 10, 1).SetEase(static_cast<Ease>(200));
  Frames(15);
  // The default ease would give 7.5 here, so 5 shows that the unknown value became Linear.
  EXPECT_NEAR(t.localPosition().x, 5.0f, 1e-3f);
  EXPECT_EQ(eng::EvaluateEase(static_cast<Ease>(200), 0.25f), 0.25f);
}

}  // namespace
}  // namespace tween_test

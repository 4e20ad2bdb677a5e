/*
 * Drives rigid bodies, a joint and 2D colliders through engine frames and checks where they end up
 * and what point and ray queries report. The fixture installs physics into the engine of the scene
 * base before a test body creates its objects. A test then either runs frames, so that fixed steps
 * move the bodies, or queries straight after moving a transform, to show that no step is needed in
 * between. Thirty frames make one second of game time against fixed steps of 0.02 s, so motion is
 * compared within tolerances.
 */
#include "eng/physics/physics.h"

#include "engine/scene/scene_fixture.h"

using namespace eng;
using namespace scene_test;

namespace {

class PhysicsTest : public SceneTest {
protected:
  PhysicsTest() { InstallPhysics(engine); }
};

TEST_F(PhysicsTest, ABodyUnderGravityFallsAndStopsFallingAtTimeScaleZero) {
  GameObject* go = GameObject::Create("ball");
  go->transform().set_position({0, 10, 0});
  go->AddComponent<CircleCollider2D>(0.5f);
  auto* rb = go->AddComponent<Rigidbody2D>();
  Frames(30);  // 1 s: about 4.9 units down
  float y1 = go->transform().position().y;
  // Free fall for 1 s covers 0.5 * 9.81 = 4.905, so y should be near 5.095; the margin absorbs the
  // error of stepwise integration.
  EXPECT_NEAR(y1, 10 - 0.5f * 9.81f, 0.3f);
  EXPECT_LT(rb->velocity().y, -9.0f);
  // From here frames still run but game time stands still, so y must match y1 although the body
  // has a large downward speed.
  Time::setTimeScale(0);
  Frames(30);
  EXPECT_FLOAT_EQ(go->transform().position().y, y1);
}

TEST_F(PhysicsTest, ATargetJointPullsItsBodyToTheTarget) {
  // Without gravity the joint is the one force on the body, so it can settle on the target without
  // sagging below it.
  Physics2D::set_gravity({0, 0});
  GameObject* go = GameObject::Create("dragged");
  go->AddComponent<BoxCollider2D>(Vec2{1, 1});
  go->AddComponent<Rigidbody2D>();
  auto* j = go->AddComponent<TargetJoint2D>();
  j->set_maxForce(1000);
  j->set_target({3, -2});
  Frames(90);
  EXPECT_NEAR(go->transform().position().x, 3, 0.05f);
  EXPECT_NEAR(go->transform().position().y, -2, 0.05f);
}

TEST_F(PhysicsTest, PointQueryReturnsEveryColliderContainingThePointInCreationOrder) {
  // Places the object before add attaches the collider, and returns that collider so the results
  // can be compared by pointer.
  auto make = [](const char* name, Vec3 pos, auto&& add) {
    GameObject* g = GameObject::Create(name);
    g->transform().set_position(pos);
    return add(g);
  };
  Collider2D* big = make("big", {0, 0, 0}, [](GameObject* g) { return g->AddComponent<BoxCollider2D>(Vec2{4, 4}); });
  Collider2D* circle = make("circle", {1, 0, 0}, [](GameObject* g) { return g->AddComponent<CircleCollider2D>(1.0f); });
  // A concave L shape: the notch at (1.5, 1.5) is outside it.
  Collider2D* ell = make("ell", {0, 0, 0}, [](GameObject* g) {
    return g->AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  });
  Collider2D* trigger = make("trigger", {5, 5, 0}, [](GameObject* g) {
    auto* c = g->AddComponent<BoxCollider2D>(Vec2{1, 1});
    c->set_isTrigger(true);
    return c;
  });

  // The 4x4 box spans -2 to 2, the point is about 0.71 from the circle's centre (radius 1), and it
  // lies in the lower bar of the L.
  EXPECT_EQ(Physics2D::OverlapPointAll({1.5f, 0.5f}), (std::vector<Collider2D*>{big, circle, ell}));
  // Now about 1.58 from the circle's centre and inside the notch, so the box alone is left.
  EXPECT_EQ(Physics2D::OverlapPointAll({1.5f, 1.5f}), (std::vector<Collider2D*>{big}));
  // Triggers are reported by point queries like solid colliders.
  EXPECT_EQ(Physics2D::OverlapPointAll({5, 5}), (std::vector<Collider2D*>{trigger}));
  EXPECT_TRUE(Physics2D::OverlapPointAll({9, 9}).empty());
  circle->set_enabled(false);
  EXPECT_EQ(Physics2D::OverlapPointAll({1.5f, 0.5f}), (std::vector<Collider2D*>{big, ell}));
  // A ray with zero direction acts as a point query at its origin, whatever its length.
  auto zeroRay = Physics2D::RaycastAll({1.5f, 1.5f}, {0, 0}, 1000);
  ASSERT_EQ(zeroRay.size(), 1u);
  EXPECT_EQ(zeroRay[0].collider, big);
}

TEST_F(PhysicsTest, BodilessAndKinematicCollidersFollowTheirMovedTransforms) {
  GameObject* still = GameObject::Create("still");
  auto* c = still->AddComponent<BoxCollider2D>(Vec2{1, 1});
  GameObject* kin = GameObject::Create("kin");
  auto* k = kin->AddComponent<CircleCollider2D>(0.5f);
  kin->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
  // Runs once with both objects at the origin, so the queries below have to notice a later move.
  Frame();
  still->transform().set_position({10, 0, 0});
  kin->transform().set_position({-10, 3, 0});
  // No frame has run since the moves: the query itself must pick up the new transforms.
  EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), c);
  EXPECT_EQ(Physics2D::OverlapPoint({-10, 3}), k);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  Frame();
  EXPECT_NEAR(c->bounds().center.x, 10, 1e-4f);
  EXPECT_NEAR(c->bounds().size().x, 1, 1e-3f);
  // Scale changes the shape too.
  still->transform().set_localScale({3, 1, 1});
  // Width 1 times scale 3, again read without a frame in between.
  EXPECT_NEAR(c->bounds().size().x, 3, 1e-3f);
}

TEST_F(PhysicsTest, AChildColliderRidesOnItsParentsBody) {
  GameObject* parent = GameObject::Create("body");
  parent->AddComponent<Rigidbody2D>();
  GameObject* child = GameObject::Create("hand", &parent->transform());
  child->transform().set_localPosition({2, 0, 0});
  auto* c = child->AddComponent<BoxCollider2D>(Vec2{0.5f, 0.5f});
  // The child has no body of its own, so the collider attaches to the one on its parent.
  EXPECT_EQ(c->attachedRigidbody(), parent->GetComponent<Rigidbody2D>());
  Frames(15);
  // The child's local y is 0 and free fall does not turn the body, so both heights stay equal.
  EXPECT_NEAR(c->bounds().center.y, parent->transform().position().y, 1e-3f);
  // Half a second of fall is about 1.2 units, well past the bound.
  EXPECT_LT(parent->transform().position().y, -0.5f);
}

class CountsFixedSteps : public Component {
public:
  int steps = 0;
protected:
  void FixedUpdate() override { ++steps; }
};

TEST_F(PhysicsTest, FixedStepsFollowGameTime) {
  auto* counter = GameObject::Create("c")->AddComponent<CountsFixedSteps>();
  Frames(30);  // 1 s of game time = 50 steps of 0.02 s
  // A step may fall on either side of the last frame boundary, hence the margin of one.
  EXPECT_NEAR(counter->steps, 50, 1);
  int before = counter->steps;
  Time::setTimeScale(0);
  Frames(30);
  EXPECT_EQ(counter->steps, before);
}

TEST_F(PhysicsTest, DegenerateShapesAreIgnoredNotFatal) {
  GameObject* g = GameObject::Create("flat");
  auto* box = g->AddComponent<BoxCollider2D>(Vec2{0, 0});
  // The three points lie on one line, so the polygon has no area.
  auto* poly = g->AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}});
  // Flattens both shapes further: even a valid size would collapse at scale zero.
  g->transform().set_localScale({0, 0, 1});
  Frame();
  EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());
  EXPECT_FALSE(box->OverlapPoint({0, 0}));
  EXPECT_FALSE(poly->OverlapPoint({1, 1}));
}

}  // namespace

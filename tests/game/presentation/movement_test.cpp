/*
 * Steps the movers frame by frame and checks where they end up, from scrolling background strips
 * to walkers, launched bodies, roaming creatures and germs. Expected places come from speed times
 * frame length, 1/30 s unless a test calls SetFrameStep. Fields are set after AddComponent and
 * before the next frame, because the movers that start themselves do so on their first frame.
 * Where a mover picks at random, the tests check limits, and some also ask for enough spread to
 * rule out a constant. Objects that remove themselves are watched through handles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/physics/physics.h"
#include "eng/render/sorting_group.h"
#include "eng/scene/resources.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "eng/tween/tweens.h"
#include "game/presentation/background_mover.h"
#include "game/presentation/character_movement.h"
#include "game/presentation/move_position.h"
#include "game/presentation/mover_fish.h"
#include "game/presentation/mover_set_rigidbody_velocity.h"
#include "game/presentation/mover_teeth.h"
#include "game/presentation/random_move_in_range.h"
#include "motion_fixture.h"

namespace {

using motion_test::kStep;
using nautilo::BackGroundMover;
using nautilo::CharacterMovement;
using State = nautilo::CharacterMovement::ECharacterMovementState;

class MovementTest : public motion_test::MotionTest {};

// --- background strips --------------------------------------------------------

constexpr const char* kTilePath = "Test/BackgroundTile";

// A strip as the scenes build it: a parent at the origin holding the first
// tile (a template instance, with a sorting group) at x = 0.
BackGroundMover* MakeStrip(float tileLength, float speed, int maxTiles = 2) {
  // Registers the tile under the shared path on each call, so a strip does not depend on which
  // builder another test left there.
  eng::Templates::Register(kTilePath, [](eng::GameObject& root) { root.AddComponent<eng::SortingGroup>(); });
  eng::GameObject* strip = eng::GameObject::Create("strip");
  eng::GameObject* first = eng::Instantiate(*eng::Resources::Load<eng::Template>(kTilePath), &strip->transform());
  // Set on this tile and not in the template, so a copy's order of 4 shows that it is counted up
  // from the tile it was copied from.
  first->GetComponent<eng::SortingGroup>()->set_sortingOrder(3);
  auto* mover = strip->AddComponent<BackGroundMover>();
  // These must be in place before the next frame, when the mover makes its first copy.
  mover->duplicateTargetObject = first;
  mover->duplicateInterval = tileLength;
  mover->maxMovementSpeed = speed;
  mover->maxActiveObjectCount = maxTiles;
  return mover;
}

// World x of the tiles that still exist, from left to right. Handles whose tile has been destroyed
// are skipped, and sorting lets the caller compare neighbours without relying on the order of
// activeObjects.
std::vector<float> LiveTileCentres(const BackGroundMover& mover) {
  std::vector<float> xs;
  for (const auto& h : mover.activeObjects)
    if (eng::GameObject* tile = h.get()) xs.push_back(tile->transform().position().x);
  std::sort(xs.begin(), xs.end());
  return xs;
}

TEST_F(MovementTest, BackgroundStripsAlwaysCoverTheViewAtAnySpeedAndWidth) {
  // The game's strips are 24 units long; views from 4:3 to 21:9 (10 units
  // tall); frame lengths from a fast device to the engine's 1/3 s cap.
  const struct {
    float speed;
    float viewWidth;
    double frame;
  } cases[] = {{0.5f, 13.3f, 1 / 30.0}, {1, 17.8f, 1 / 30.0}, {3, 23.3f, 1 / 60.0},
               {8, 17.8f, 1 / 3.0},     {40, 23.3f, 0.1},     {2.5f, 23.9f, 0.07}};
  // Two tiles can cover a view up to one tile wide. Just before a new copy comes they stand at -24
  // and 0, so the right edge is at 12, and the widest view here, 23.9, needs 11.95.
  constexpr float kTile = 24;
  for (const auto& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed) + " view " + std::to_string(c.viewWidth));
    BackGroundMover* mover = MakeStrip(kTile, c.speed);
    SetFrameStep(c.frame);
    int added = 0;
    // Set before the first frame, so the copy made at the start is counted as well.
    mover->onDuplicated = [&](eng::GameObject*) { ++added; };
    for (int f = 0; f < 3000; ++f) {
      Frames(1);
      std::vector<float> xs = LiveTileCentres(*mover);
      ASSERT_FALSE(xs.empty());
      // Two is MakeStrip's default for maxActiveObjectCount; old tiles must go as new ones come.
      ASSERT_LE(xs.size(), 2u);
      // Neighbours meet edge to edge, and the tiles span the whole view.
      for (size_t i = 1; i < xs.size(); ++i) ASSERT_NEAR(xs[i] - xs[i - 1], kTile, 1e-3f) << "frame " << f;
      ASSERT_LE(xs.front() - kTile / 2, -c.viewWidth / 2 + 1e-3f) << "frame " << f;
      ASSERT_GE(xs.back() + kTile / 2, c.viewWidth / 2 - 1e-3f) << "frame " << f;
    }
    // The tiles' parent moves left, so the distance is its negated x. The first copy costs no
    // travel: with added = 3 the strip has gone 2 x 24 plus what it has covered since the last
    // mark. The tolerance grows with distance because the fastest row ends near 12000 units.
    const float travelled = -mover->duplicatedObjectsParent.get()->position().x;
    // The first copy came at 0; floats far from the origin round a little.
    EXPECT_NEAR(travelled, (added - 1) * kTile + mover->curMoveDistance, 1e-2f + travelled * 1e-4f);
    // Even the slowest row covers 0.5 x 100 s = 50 units and so passes two marks.
    EXPECT_GT(added, 1);
    eng::Destroy(&mover->gameObject());
    // Back to the usual step, so that the frame which clears the old strip away doesn't use this
    // row's length.
    SetFrameStep(1 / 30.0);
    Frames(1);
  }
}

TEST_F(MovementTest, DefaultStripAddsATileEveryTwentyUnitsAndKeepsTwo) {
  BackGroundMover* mover = MakeStrip(20, 1);
  std::vector<eng::GameObject*> added;
  mover->onDuplicated = [&](eng::GameObject* tile) { added.push_back(tile); };
  // The first tile is destroyed later in the test, so it is kept as a handle and not as a pointer.
  const eng::Handle<eng::GameObject> first = mover->duplicateTargetObject;
  Frames(1);  // first frame: one copy beside the first tile, in front of it; then the first step
  ASSERT_EQ(mover->activeObjects.size(), 2u);
  EXPECT_EQ(mover->activeObjects[1].get()->GetComponent<eng::SortingGroup>()->sortingOrder(), 4);
  // The copy is placed at 20 and then takes part in the first step of 1/30 unit.
  EXPECT_NEAR(mover->activeObjects[1].get()->transform().position().x, 20 - kStep, 1e-4f);
  // 598 frames in total, 19.93 units: just short of the mark at 20. The next 0.2 s goes past it to
  // about 20.13.
  Seconds(19.9f);
  EXPECT_EQ(added.size(), 1u);
  Seconds(0.2f);
  EXPECT_EQ(added.size(), 2u);
  // The replaced tile is checked a frame after the new copy was seen.
  Frames(1);
  EXPECT_EQ(first.get(), nullptr);  // the scene's own tile goes too
  EXPECT_EQ(mover->activeObjects.size(), 2u);
}

TEST_F(MovementTest, CopiesOfAnAnimatedTileJoinAtItsFrame) {
  auto clip = std::make_shared<eng::ClipAsset>();
  clip->frameCount = 48;
  // Frames and bounds are sized to match frameCount, though the entries stay empty: the test needs
  // frame numbers, not pictures.
  clip->frames.resize(48);
  clip->frameBounds.resize(48);
  // Takes the place of the plain tile under the same path. The builder holds its own share of the
  // clip, so the clip lives as long as the registration does.
  eng::Templates::Register(kTilePath, [clip](eng::GameObject& root) {
    eng::GameObject* wave = eng::GameObject::Create("wave", &root.transform());
    eng::AddClipPlayer(*wave, clip)->set_loopMode(eng::ClipLoopMode::Loop);
    eng::GameObject* fish = eng::GameObject::Create("fish", &root.transform());
    eng::AddClipPlayer(*fish, clip)->set_loopMode(eng::ClipLoopMode::Loop);
  });
  eng::GameObject* strip = eng::GameObject::Create("strip");
  eng::GameObject* first = eng::Instantiate(*eng::Resources::Load<eng::Template>(kTilePath), &strip->transform());
  // The two players stop at different frames to show which one counts: the copy takes 13 from the
  // first and gives it to both of its players.
  first->transform().GetChild(0)->gameObject().GetComponent<eng::VectorClipController>()->GotoAndStop(13);
  first->transform().GetChild(1)->gameObject().GetComponent<eng::VectorClipController>()->GotoAndStop(40);
  auto* mover = strip->AddComponent<BackGroundMover>();
  mover->duplicateTargetObject = first;
  Frames(1);
  eng::GameObject* copy = mover->activeObjects.back().get();
  ASSERT_NE(copy, first);
  // The originals were stopped, but the players of the copy must be running.
  for (auto* player : copy->GetComponentsInChildren<eng::VectorClipController>(true)) {
    EXPECT_EQ(player->currentFrame(), 13) << player->gameObject().name();
    EXPECT_TRUE(player->isPlaying()) << player->gameObject().name();
  }
}

TEST_F(MovementTest, ALongFrameStopsExactlyOnTheTileMark) {
  BackGroundMover* mover = MakeStrip(20, 3);
  Frames(1);
  Seconds(6.5f);  // 19.5 units
  // At speed 3 this makes each frame worth 1 unit, more than the way left to the mark.
  SetFrameStep(1 / 3.0);
  Frames(1);  // 1 unit of travel, of which only 0.5 is left to the mark
  EXPECT_NEAR(mover->duplicatedObjectsParent.get()->position().x, -20, 1e-3f);
  // The part of the step beyond the mark is dropped, not carried over: the distance counts from 0
  // again, and the next frame goes a full unit, from -20 to -21.
  EXPECT_EQ(mover->curMoveDistance, 0);
  Frames(1);
  EXPECT_NEAR(mover->duplicatedObjectsParent.get()->position().x, -21, 1e-3f);
}

TEST_F(MovementTest, SpeedChangesAreLinearAndReplaceEachOther) {
  BackGroundMover* mover = MakeStrip(20, 1);
  Frames(1);
  EXPECT_EQ(mover->currentMovementSpeed, 1);  // moveOnAwake: StartMove(0)
  // Speed falls from 1 to 0 in a straight line over 2 s, so it is 0.5 after 30 steps and 0 after
  // 60.
  mover->StopMove(2);
  Seconds(1 - kStep);  // the change takes its first frame at once
  EXPECT_NEAR(mover->currentMovementSpeed, 0.5f, 1e-4f);
  Seconds(1);
  EXPECT_NEAR(mover->currentMovementSpeed, 0, 1e-5f);
  Frames(1);
  EXPECT_EQ(mover->currentMovementSpeed, 0);
  // Speed 0 has to mean that the strip itself stands still, not just that the number is 0.
  const float x = mover->duplicatedObjectsParent.get()->position().x;
  Frames(10);
  EXPECT_EQ(mover->duplicatedObjectsParent.get()->position().x, x);
  mover->StartMove(4);
  Seconds(1);
  // Comes a quarter of the way through the 4 s start. With a time of 0 it acts within the call and
  // ends the running change, which would otherwise raise the speed again in the 30 frames below.
  mover->StopMove(0);
  EXPECT_EQ(mover->currentMovementSpeed, 0);
  Frames(30);
  EXPECT_EQ(mover->currentMovementSpeed, 0);
}

// --- walking and drifting --------------------------------------------------------

TEST_F(MovementTest, CharacterWalksToItsDestinationAndStands) {
  // At speed 5 a step is 1/6 unit, so 3 units take 18 steps. With x frozen, the 4 units up take 24
  // steps: the frozen axis is left out of the heading, which would otherwise slow the climb to 30.
  // A goal 0.1 away is within the threshold, so the walker never sets off.
  const struct {
    eng::Vec3 to;
    nautilo::ETransformConstraints constraints;
    int framesToIdle;  // -1: never moves
    eng::Vec3 end;
    // Rows that leave it out walk at 5.
    float speed = 5;  // at 30 frames a second: 1/6 unit a step
  } cases[] = {
      {{0.1f, 0, 0}, nautilo::ETransformConstraints::None, -1, {0, 0, 0}},
      {{3, 0, 0}, nautilo::ETransformConstraints::None, 18, {3, 0, 0}},
      {{3, 4, 0}, nautilo::ETransformConstraints::FreezePositionX, 24, {0, 4, 0}},
      {{3, 4, 0}, nautilo::ETransformConstraints::FreezeAll, -1, {0, 0, 0}},
      {{0, 2, 0}, nautilo::ETransformConstraints::FreezeRotationZ, 12, {0, 2, 0}},
      // Steps of 1/3 and 2/3 unit, longer than twice the threshold: the
      // last one is cut to the way left and lands on the point.
      {{0.5f, 0, 0}, nautilo::ETransformConstraints::None, 2, {0.5f, 0, 0}, 10},
      {{-1.5f, 0, 0}, nautilo::ETransformConstraints::None, 3, {-1.5f, 0, 0}, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.constraints)) + " to x " + std::to_string(c.to.x) + " at " +
                 std::to_string(c.speed));
    eng::GameObject* go = Make("walker");
    auto* walker = go->AddComponent<CharacterMovement>();
    walker->constraints = c.constraints;
    walker->movementSpeed = c.speed;
    std::vector<State> states;
    int moved = 0;
    walker->onCharacterStateChanged.Add([&](State s) { states.push_back(s); });
    walker->onMoved.Add([&](eng::Vec3) { ++moved; });
    walker->SetDestination(c.to);
    // More than twice the longest walk, so a walker that started again after arriving would show
    // up as extra states.
    Frames(60);
    // Loose on purpose: a goal inside the threshold is never walked to. Walkers that did move are
    // held to 1e-4 below.
    EXPECT_NEAR(eng::Vec3::Distance(go->transform().position(), c.end), 0, CharacterMovement::MOVEMENT_THRESHOLD);
    EXPECT_EQ(walker->curState(), State::Idle);
    if (c.framesToIdle < 0) {
      EXPECT_TRUE(states.empty());
      EXPECT_EQ(moved, 0);
    } else {
      // Exactly one start and one stop, with no flicker between the states on the way.
      EXPECT_EQ(states, (std::vector<State>{State::Move, State::Idle}));
      // onMoved fires once a step, so its count is the length of the walk in frames.
      EXPECT_EQ(moved, c.framesToIdle);
      EXPECT_NEAR(eng::Vec3::Distance(go->transform().position(), c.end), 0, 1e-4f);
    }
    eng::Destroy(go);
    Frames(1);
  }
}

TEST_F(MovementTest, MovePositionDriftsAtAConstantSpeed) {
  eng::GameObject* go = Make("drift", {1, 1, 0});
  auto* drift = go->AddComponent<nautilo::MovePosition>();
  // Only the heading counts, not the length 5: (0.6, 0.8) x speed 2 gives 1.2 and 1.6 units in the
  // 30 frames of one second.
  drift->direction = {3, 4, 0};
  drift->speed = 2;
  Frames(30);
  EXPECT_NEAR(go->transform().position().x, 1 + 1.2f, 1e-3f);
  EXPECT_NEAR(go->transform().position().y, 1 + 1.6f, 1e-3f);
  // With game time stopped, 30 more frames must add nothing.
  eng::Time::setTimeScale(0);
  Frames(30);
  EXPECT_NEAR(go->transform().position().x, 2.2f, 1e-3f);
}

// --- physics launches ------------------------------------------------------------

eng::Rigidbody2D* Body(eng::GameObject* go) {
  auto* body = go->AddComponent<eng::Rigidbody2D>();
  body->set_gravityScale(0);
  return body;
}

TEST_F(MovementTest, RigidbodyLaunchesAlongADirectionOrTowardATarget) {
  eng::GameObject* a = Make("ball", {0, 0, 0});
  eng::Rigidbody2D* bodyA = Body(a);
  auto* along = a->AddComponent<nautilo::Mover_SetRigidbodyVelocity>();
  // The length 2 must not scale the launch: 4 plus or minus 1 gives 3 to 5 units a second
  // downward, not 6 to 10.
  along->direction = {0, -2, 0};
  along->moveSpeed = 4;
  along->speedDeviation = 1;

  // A 3-4-5 triangle: the target is 5 units away and the speed is 5, so the velocity is (-3, 4)
  // and one second reaches it.
  eng::GameObject* target = Make("target", {-3, 4, 0});
  eng::GameObject* b = Make("ball", {0, 0, 0});
  eng::Rigidbody2D* bodyB = Body(b);
  auto* toward = b->AddComponent<nautilo::Mover_SetRigidbodyVelocityToward>();
  toward->target = &target->transform();
  toward->moveSpeed = 5;

  Frames(1);  // both launch on their first frame
  EXPECT_NEAR(bodyA->velocity().x, 0, 1e-5f);
  EXPECT_LE(bodyA->velocity().y, -3);
  EXPECT_GE(bodyA->velocity().y, -5);
  EXPECT_NEAR(bodyB->velocity().x, -3, 1e-4f);
  EXPECT_NEAR(bodyB->velocity().y, 4, 1e-4f);
  Frames(29);
  EXPECT_NEAR(b->transform().position().x, -3, 0.1f);  // one second at 5 units a second
  EXPECT_NEAR(b->transform().position().y, 4, 0.1f);

  // A relaunch aims at where the target is now; the deviation varies it.
  target->transform().set_position(b->transform().position() + eng::Vec3{5, 0, 0});
  // Move sets the velocity within the call, so no frame is needed before the check.
  toward->Move();
  EXPECT_NEAR(bodyB->velocity().x, 5, 1e-3f);
  EXPECT_NEAR(bodyB->velocity().y, 0, 1e-3f);
  std::vector<float> speeds;
  for (int i = 0; i < 50; ++i) {
    along->Move();
    speeds.push_back(bodyA->velocity().Length());
  }
  const auto [lo, hi] = std::minmax_element(speeds.begin(), speeds.end());
  EXPECT_GE(*lo, 3);
  EXPECT_LE(*hi, 5);
  // Speeds may spread over 2 units, from 3 to 5; over 50 launches they must use more than half of
  // that.
  EXPECT_GT(*hi - *lo, 1);  // not a constant
}

TEST_F(MovementTest, FishLeapLeansTheWayItFliesAndEndsBelowItsStart) {
  eng::Physics2D::set_gravity({0, -9.81f});
  int mirrored = 0, plain = 0;
  // Several fish, because the side is picked at random and both sides have to turn up.
  for (int i = 0; i < 12; ++i) {
    eng::GameObject* go = Make("fish", {0, -2, 0});
    go->AddComponent<eng::Rigidbody2D>();
    auto* fish = go->AddComponent<nautilo::Mover_Fish>();
    fish->moveSpeed = 8;
    fish->speedDeviation = 1;
    eng::Handle<eng::GameObject> alive(go);
    Frames(1);
    auto* body = go->GetComponent<eng::Rigidbody2D>();
    const eng::Vec2 launch = body->velocity();
    // Up and to one side, at most half as sideways as up.
    EXPECT_GT(launch.y, 0);
    EXPECT_LE(std::abs(launch.x), launch.y / 2 + 1e-4f);
    const bool left = launch.x < 0;
    // A fish turned to fly left would be upside down, so its y scale is flipped. The scale must
    // match the side of the launch.
    EXPECT_EQ(go->transform().localScale().y < 0, left);
    (left ? mirrored : plain)++;
    Frames(10);
    // Checked before the velocity is read, since body belongs to the fish and would be gone with
    // it.
    ASSERT_NE(alive.get(), nullptr);
    const eng::Vec2 v = body->velocity();
    // Brings atan2's range of -180 to 180 into 0 to 360, as eulerAngles gives it: -45 becomes 315.
    EXPECT_NEAR(go->transform().eulerAngles().z, std::fmod(std::atan2(v.y, v.x) * eng::kRad2Deg + 360.0f, 360.0f),
                0.5f);
    ASSERT_TRUE(app().RunUntil([&] { return alive.get() == nullptr; }, 120));
  }
  EXPECT_GT(mirrored, 0);
  EXPECT_GT(plain, 0);

  // A fish that has died stays where the game leaves it.
  eng::GameObject* go = Make("fish", {0, -2, 0});
  go->AddComponent<eng::Rigidbody2D>();
  auto* fish = go->AddComponent<nautilo::Mover_Fish>();
  fish->moveSpeed = 8;
  // The same launch with isDead answering true: over 120 frames, the limit for the living ones
  // above, the fish must fall below its start and still exist.
  fish->isDead = [] { return true; };
  eng::Handle<eng::GameObject> dead(go);
  Frames(120);
  EXPECT_NE(dead.get(), nullptr);
  EXPECT_LT(go->transform().position().y, -2);
}

// --- roaming -------------------------------------------------------------------

TEST_F(MovementTest, RandomMoveStaysInItsRangeAndFacesItsWay) {
  eng::GameObject* go = Make("crab", {1, 1, 0});
  eng::GameObject* look = Make("look", {}, &go->transform());
  auto* roam = go->AddComponent<nautilo::RandomMoveInRange>();
  // The turn goes to a child, so facing left or right leaves the moving object's own rotation
  // alone.
  roam->rotateRoot = &look->transform();
  // Corner, then size: x runs from -2 to 4 and y from 0 to 3, the limits checked in the loop.
  roam->randomMoveArea = {-2, 0, 6, 3};
  roam->changeMovePointTime = 1.5f;
  roam->moveSpeed = 3;
  std::vector<eng::Vec3> targets;
  std::vector<int> pickedAt;
  for (int f = 0; f < 1500; ++f) {
    Frames(1);
    const eng::Vec3 p = go->transform().position();
    ASSERT_GE(p.x, -2 - 1e-4f);
    ASSERT_LE(p.x, 4 + 1e-4f);
    ASSERT_GE(p.y, 0 - 1e-4f);
    ASSERT_LE(p.y, 3 + 1e-4f);
    // A new pick is seen as a change of target. It is compared with the position after the same
    // frame, and the look child must already face it: 0 degrees for right, 180 for left.
    if (targets.empty() || targets.back() != roam->targetPoint()) {
      targets.push_back(roam->targetPoint());
      pickedAt.push_back(f);
      const bool right = roam->targetPoint().x > p.x;
      EXPECT_NEAR(look->transform().eulerAngles().y, right ? 0 : 180, 1e-3f);
    }
  }
  // One at once, then one each 1.5 s (45 frames, or 46 when the float
  // count-down lands a hair above 0).
  EXPECT_EQ(pickedAt.front(), 0);
  for (size_t i = 1; i < pickedAt.size(); ++i) {
    EXPECT_GE(pickedAt[i] - pickedAt[i - 1], 45) << i;
    EXPECT_LE(pickedAt[i] - pickedAt[i - 1], 46) << i;
  }
  // 1500 frames at up to 46 a pick leave room for at least 32 targets.
  EXPECT_GE(targets.size(), 32u);
  roam->stopRandomMove = true;
  const eng::Vec3 held = go->transform().position();
  Frames(60);
  EXPECT_EQ(go->transform().position(), held);
}

// --- germs ---------------------------------------------------------------------

struct Germ {
  eng::GameObject* go;
  nautilo::Mover_Teeth* mover;
  eng::GameObject* box;
};

// Builds a germ and the box it may move in. The box is 6 x 4 around the origin, so x runs from -3
// to 3 and y from -2 to 2. No frame is run, so a test can still change the wait times.
Germ MakeGerm(eng::Vec3 at) {
  eng::GameObject* box = eng::GameObject::Create("mouth");
  auto* area = box->AddComponent<eng::BoxCollider2D>(eng::Vec2{6, 4});
  area->set_isTrigger(true);
  eng::GameObject* go = eng::GameObject::Create("germ");
  go->transform().set_position(at);
  auto* mover = go->AddComponent<nautilo::Mover_Teeth>();
  mover->moveBoundary = area;
  return {go, mover, box};
}

TEST_F(MovementTest, GermsWanderInsideTheirBox) {
  Germ germ = MakeGerm({0, 0, 0});
  float travelled = 0;
  eng::Vec3 last = germ.go->transform().position();
  for (int f = 0; f < 1800; ++f) {
    Frames(1);
    const eng::Vec3 p = germ.go->transform().position();
    // Adds up the path, so a germ that never leaves its place can't pass merely by staying inside
    // the box.
    travelled += eng::Vec3::Distance(p, last);
    last = p;
    ASSERT_LE(std::abs(p.x), 3 + 1e-3f) << f;
    // A hop may rise above the top by the jump height.
    ASSERT_GE(p.y, -2 - 1e-3f) << f;
    ASSERT_LE(p.y, 2 + nautilo::Mover_Teeth::JUMP_POWER + 1e-3f) << f;
  }
  EXPECT_GT(travelled, 5);
  // Disabling ends the wandering and the tween under way.
  germ.mover->set_enabled(false);
  // Read right after disabling: from here on neither a new move nor the old tween may shift it
  // during 3 s.
  const eng::Vec3 held = germ.go->transform().position();
  Frames(90);
  EXPECT_EQ(germ.go->transform().position(), held);
}

TEST(MoverTeethIdlePoint, FromFarOutsideTheBoxItEndsClampedInside) {
  const eng::Bounds box({0, 0, 0}, {6, 4, 0});
  // This test has no fixture to seed the random stream, so it does so itself.
  eng::Random::Current().Seed(3);
  const struct {
    eng::Vec2 from;
    eng::Vec2 expectNear;  // where the clamped point lands (within the radius)
  } cases[] = {{{100, 0}, {3, 0}}, {{-40, 30}, {-3, 2}}, {{0, -9}, {0, -2}}, {{2.9f, 1.9f}, {2.9f, 1.9f}}};
  for (const auto& c : cases) {
    const eng::Vec2 p = nautilo::Mover_Teeth::IdlePoint(c.from, 0.5f, box);
    EXPECT_TRUE(box.Contains2D(p)) << c.from.x << "," << c.from.y;
    EXPECT_NEAR(p.x, c.expectNear.x, 0.5f) << c.from.x;
    EXPECT_NEAR(p.y, c.expectNear.y, 0.5f) << c.from.x;
  }
}

TEST_F(MovementTest, AGermPushedFarOutsideDriftsBackInsteadOfHanging) {
  Germ germ = MakeGerm({0, 0, 0});
  // With no wait between moves, the germ is under way when the box jumps.
  germ.mover->minWaitTimeToMove = germ.mover->maxWaitTimeToMove = 0;
  // Frame 1 starts the wander (first frame); a frame later the mouth is
  // moved far away while the move is under way: the idle drift must find its
  // point from far outside in that one frame.
  Frames(2);
  // The box now spans x from 47 to 53, far from the germ near the origin.
  germ.box->transform().set_position({50, 0, 0});
  Frames(60);
  // Read after the jump, so these are the new limits.
  const eng::Bounds box = germ.box->GetComponent<eng::BoxCollider2D>()->bounds();
  EXPECT_TRUE(eng::Tweens::IsTweening(&germ.go->transform()));
  // The old box ended at x = 3, so a germ beyond 5 has clearly left it for the new one.
  EXPECT_GT(germ.go->transform().position().x, 5);  // on its way to the box's edge
  ASSERT_TRUE(app().RunUntil([&] { return box.Contains2D(germ.go->transform().position().xy()); }, 150));
}

}  // namespace

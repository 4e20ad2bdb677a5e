// Cutting (one stroke of one finger through every point) and
// CollisionEventOnce (one verdict per obstacle, one obstacle per frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "eng/scene/world.h"
#include "game/input/collision_event_once.h"
#include "game/input/cutting.h"
#include "input_fixture.h"

namespace input_test {
namespace {

using nautilo::CollisionEventOnce;
using nautilo::Cutting;

// Three points on a line, x = -2 ("p1"), 0 ("p2"), 2 ("p3").
class CuttingTest : public InputTest {
protected:
  CuttingTest() {
    eng::GameObject* go = eng::GameObject::Create("Rope");
    go->SetActive(false);
    cutting = go->AddComponent<Cutting>();
    for (int i = 0; i < 3; ++i) {
      eng::GameObject* p = eng::GameObject::Create("p" + std::to_string(i + 1), &go->transform());
      p->transform().set_position({-2.0f + 2.0f * i, 0, 0});
      cutting->cuttingPointObjects.emplace_back(p);
    }
    go->SetActive(true);
    cutting->partialComplete.Add([this](Cutting::CuttingPoint& p) { log.push_back("cut " + p.gameObject().name()); });
    cutting->completed.Add([this] { log.push_back("completed"); });
  }

  // Finger goes down at the first point (world), slides through the rest in
  // 0.1-unit steps, one frame each.
  void Down(eng::Vec2 at, int finger) {
    where[finger] = at;
    app().PressWorld(at, finger);
    Frames(1);
  }
  void Slide(eng::Vec2 to, int finger) {
    eng::Vec2& at = where[finger];
    const eng::Vec2 d = to - at;
    const int steps = std::max(1, static_cast<int>(std::ceil(d.Length() / 0.1f)));
    const eng::Vec2 from = at;
    for (int i = 1; i <= steps; ++i) {
      at = from + d * (static_cast<float>(i) / steps);
      app().MoveWorld(at, finger);
      Frames(1);
    }
  }
  void Up(int finger) {
    app().ReleaseWorld(where[finger], finger);
    Frames(1);
  }

  Cutting* cutting = nullptr;
  std::vector<std::string> log;
  eng::Vec2 where[2];
};

TEST_F(CuttingTest, OneStrokeThroughEveryPointCutsOnce) {
  ASSERT_EQ(cutting->maxCutCount(), 3);
  Down({2.5f, 0.5f}, 0);
  Slide({2, 0}, 0);   // p3
  Slide({-2, 0}, 0);  // over p2 on the way: p3, p2, p1
  EXPECT_EQ(log, (std::vector<std::string>{"cut p3", "cut p2", "cut p1", "completed"}));
  Slide({2, 0}, 0);  // crossing again changes nothing
  Up(0);
  Down({-2, 0}, 0);
  Slide({2, 0}, 0);
  Up(0);
  EXPECT_EQ(log.size(), 4u);
  EXPECT_TRUE(cutting->isComplete);

  cutting->Initialize();
  EXPECT_FALSE(cutting->isComplete);
  for (const auto& p : cutting->cuttingPoints) EXPECT_FALSE(p->isCut);
}

TEST_F(CuttingTest, ALiftLosesAnUnfinishedStroke) {
  Down({-2.5f, 0.5f}, 0);
  Slide({-2, 0}, 0);
  Slide({0, 0}, 0);  // p1, p2
  ASSERT_EQ(cutting->cutCount(), 2);
  Up(0);
  EXPECT_EQ(cutting->cutCount(), 0);
  for (const auto& p : cutting->cuttingPoints) EXPECT_FALSE(p->isCut);
  Down({2.5f, 0.5f}, 0);
  Slide({2, 0}, 0);  // p3 in a new stroke
  EXPECT_EQ(cutting->cutCount(), 1);
  EXPECT_FALSE(cutting->isComplete);
}

TEST_F(CuttingTest, TwoFingersDoNotAddUpToOneStroke) {
  Down({-2.5f, 0.5f}, 0);
  Slide({-2, 0}, 0);
  Slide({0, 0}, 0);  // finger 0: p1, p2, and stays down
  Down({2.5f, 0.5f}, 1);
  Slide({2, 0}, 1);  // finger 1 over p3: not its stroke
  EXPECT_FALSE(cutting->isComplete);
  EXPECT_EQ(cutting->cutCount(), 2);
  Up(1);  // the other finger's lift leaves the stroke alone
  EXPECT_EQ(cutting->cutCount(), 2);
  Slide({2, 0}, 0);  // finger 0 finishes its own stroke
  EXPECT_TRUE(cutting->isComplete);
  EXPECT_EQ(log, (std::vector<std::string>{"cut p1", "cut p2", "cut p3", "completed"}));
}

// A character at the origin (1 x 1 box); obstacles (1 x 1) pass it.
class CollisionOnceTest : public InputTest {
protected:
  CollisionOnceTest() {
    eng::GameObject* go = eng::GameObject::Create("Seal");
    character = go->AddComponent<CollisionEventOnce>();
    character->col = go->AddComponent<eng::BoxCollider2D>(eng::Vec2{1, 1});
  }
  CollisionEventOnce::ColliderCheck Obstacle(const std::string& name, eng::Vec3 at) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform().set_position(at);
    return {&go->transform(), go->AddComponent<eng::BoxCollider2D>(eng::Vec2{1, 1})};
  }
  void Start(CollisionEventOnce::MOVE_DIR dir, const std::vector<CollisionEventOnce::ColliderCheck>& checks) {
    character->Init(dir, checks, [this](eng::Vec3 at, eng::Collider2D* c, bool hit) {
      verdicts.push_back({frame, c->gameObject().name(), hit, at});
    });
  }
  struct Verdict {
    int frame;
    std::string name;
    bool hit;
    eng::Vec3 at;
  };
  CollisionEventOnce* character = nullptr;
  std::vector<Verdict> verdicts;
};

TEST_F(CollisionOnceTest, EachObstacleIsJudgedOnceWhenItCrosses) {
  struct Case {
    const char* name;
    CollisionEventOnce::MOVE_DIR dir;
    eng::Vec3 from, step;
    bool hit;
  };
  const Case cases[] = {
      {"runs into it (RIGHT)", CollisionEventOnce::MOVE_DIR::RIGHT, {3.05f, 0, 0}, {-0.1f, 0, 0}, true},
      {"jumped over (RIGHT)", CollisionEventOnce::MOVE_DIR::RIGHT, {3.05f, 2, 0}, {-0.1f, 0, 0}, false},
      {"runs into it (LEFT)", CollisionEventOnce::MOVE_DIR::LEFT, {-3.05f, 0.5f, 0}, {0.1f, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    verdicts.clear();
    auto rock = Obstacle("rock", c.from);
    Start(c.dir, {rock});
    // It overlaps the character for about ten frames, then it is destroyed.
    for (frame = 1; frame <= 60; ++frame) {
      rock.trans->set_position(c.from + c.step * static_cast<float>(frame));
      Frames(1);
    }
    eng::Destroy(&rock.trans->gameObject());
    Frames(3);
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_EQ(verdicts[0].hit, c.hit);
    EXPECT_EQ(verdicts[0].frame, 31) << "the first frame its x is past the character's";
    if (c.hit) EXPECT_EQ(verdicts[0].at, (eng::Vec3{0, 0, 0})) << "a hit reports the character";
    else EXPECT_EQ(verdicts[0].at.y, c.from.y) << "a miss reports the obstacle";
    EXPECT_EQ(character->pendingCount(), 0u);
  }
}

TEST_F(CollisionOnceTest, OneObstaclePerFrameInQueueOrder) {
  auto a = Obstacle("a", {-1, 0, 0});  // both already past the character
  auto b = Obstacle("b", {-1, 3, 0});
  auto gone = Obstacle("gone", {-1, 0, 0});
  auto c = Obstacle("c", {-2, 0, 0});
  Start(CollisionEventOnce::MOVE_DIR::RIGHT, {a, b, gone, c});
  eng::Destroy(&gone.trans->gameObject());  // leaves before its turn
  for (frame = 1; frame <= 5; ++frame) Frames(1);
  ASSERT_EQ(verdicts.size(), 3u);
  const std::vector<std::string> names = {verdicts[0].name, verdicts[1].name, verdicts[2].name};
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(verdicts[0].frame + 1, verdicts[1].frame);
  EXPECT_EQ(verdicts[1].frame + 1, verdicts[2].frame) << "a destroyed obstacle never holds up the queue";
  EXPECT_TRUE(verdicts[0].hit);
  EXPECT_FALSE(verdicts[1].hit);
}

}  // namespace
}  // namespace input_test

// InteractableObject and InteractableObjectController: spawn intervals on
// a seeded run, lifetimes (and no lifetime), skipped spawns without a
// position, damage and death, touches, clearing.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "eng/core/random.h"
#include "eng/core/time.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "game/input/interactable_object.h"
#include "game/input/interactable_object_controller.h"
#include "game/presentation/timer.h"
#include "input_fixture.h"

namespace input_test {
namespace {

using nautilo::InteractableObject;
using nautilo::InteractableObjectController;

// Spawns copies of a small registered template through an InteractableObjectController and checks
// when they appear, what they announce when hurt or pressed, and when they go. The fixture
// registers the template, gives the controller its prefab and position source, and records the
// times of creation and destruction. A test either starts the spawn timer with Play or calls
// Spawn, which makes one object at a chosen place without the timer. Destroyed objects stay in the
// controller's list until the end of a frame, so the tests run further frames before expecting it
// to be empty.
constexpr float kFrame = 1.0f / 30;
constexpr const char* kBubble = "Test/InteractableBubble";

// A fixed point, or (nullopt) a source with nothing to offer, like the
// drag games' position getters.
struct FixedPosition {
  std::optional<eng::Vec3> at;
  std::optional<eng::Vec3> GetPosition() const { return at; }
};

// Returns a plain Vec3 where FixedPosition returns an optional one; the controller's Initialize
// takes both kinds of source.
struct AlwaysThere {
  eng::Vec3 GetPosition() { return {1, 2, 0}; }
};

class InteractableTest : public InputTest {
protected:
  InteractableTest() {
    eng::Templates::Register(kBubble, [](eng::GameObject& root) {
      root.AddComponent<eng::BoxCollider2D>(eng::Vec2{2, 2});
      root.AddComponent<InteractableObject>();
      // The sprite sits on a child, not on the root, so a fade has to reach the renderers below
      // the spawned object.
      eng::GameObject* look = eng::GameObject::Create("look", &root.transform());
      look->AddComponent<eng::SpriteRenderer>();
    });
    eng::GameObject* go = eng::GameObject::Create("Spawner");
    controller = go->AddComponent<InteractableObjectController>();
    controller->SetInteractableObject(eng::Templates::Prototype(kBubble)->GetComponent<InteractableObject>());
    controller->Initialize(std::make_shared<FixedPosition>(FixedPosition{eng::Vec3{0, 0, 0}}));
    controller->onObjCreated.Add([this](InteractableObject&) { created.push_back(eng::Time::time()); });
    controller->onObjDestroy.Add([this](InteractableObject& o) {
      destroyed.push_back(eng::Time::time());
      destroyedNames.push_back(o.gameObject().name());
    });
  }
  ~InteractableTest() override {
    // Now, while the handlers' vectors still exist: the app's shutdown would
    // raise onObjDestroy into a fixture already gone.
    if (controller) eng::World::Current().DestroyNow(&controller->gameObject());
    // The template registry outlives the fixture, and the next test registers the same key again.
    eng::Templates::Unregister(kBubble);
  }

  // Replaces the controller's position source, and the new one stays in force after the call. The
  // name is set only once the object exists, so creation handlers cannot see it yet, while the
  // destruction handler can.
  InteractableObject* Spawn(eng::Vec3 at, const char* name) {
    controller->Initialize(std::make_shared<FixedPosition>(FixedPosition{at}));
    InteractableObject* o = controller->CreateNewObject(controller->prefab.get());
    o->gameObject().set_name(name);
    return o;
  }

  InteractableObjectController* controller = nullptr;
  std::vector<float> created, destroyed;
  std::vector<std::string> destroyedNames;
};

TEST_F(InteractableTest, SpawnIntervalsStayWithinGenTimeAndDeviation) {
  eng::Random::Current().Seed(20261225);
  controller->genTime = 1;
  controller->deviation = 0.2f;
  controller->lifeTime = 0;
  controller->Play();
  ASSERT_TRUE(controller->IsPlaying());
  // 1200 frames are 40 s. Even if every interval took the longest time, 1.2 s plus a frame, about
  // 32 spawns would fit, so the minimum of 30 does not depend on the seed.
  Frames(30 * 40);
  ASSERT_GE(created.size(), 30u);
  std::vector<float> gaps;
  for (size_t i = 1; i < created.size(); ++i) gaps.push_back(created[i] - created[i - 1]);
  const auto [lo, hi] = std::minmax_element(gaps.begin(), gaps.end());
  // The timer counts whole frames: an interval ends in the frame that uses it up.
  EXPECT_GE(*lo, 0.8f - 1e-3f);
  EXPECT_LE(*hi, 1.2f + kFrame + 1e-3f);
  // Spread over the range, not one fixed interval.
  EXPECT_LT(*lo, 0.9f);
  EXPECT_GT(*hi, 1.1f);

  controller->Stop();
  const size_t count = created.size();
  // Two seconds are longer than the longest interval, so a timer still running would have spawned
  // again.
  Frames(60);
  EXPECT_EQ(created.size(), count) << "no spawns after Stop";
  const nautilo::Timer* t = controller->generateTimer();
  EXPECT_FALSE(t->IsRunning);
  EXPECT_EQ(t->CurTime, t->MaxTime);
}

TEST_F(InteractableTest, LifetimeDestroysDeadOrAliveAndNoneKeepsThem) {
  controller->lifeTime = 10;
  Spawn({-3, 0, 0}, "alive");
  InteractableObject* dead = Spawn({3, 0, 0}, "dead");
  // One point of damage kills an object with the template's default health. It stays in the list,
  // since death alone does not remove it.
  dead->TakeDamage(1);
  ASSERT_TRUE(dead->IsDie());
  // 298 frames are 9.93 s, and the three that follow make 10.03 s, so the end of the lifetime
  // falls between the two checks.
  Frames(30 * 10 - 2);
  EXPECT_EQ(controller->activeObjects.size(), 2u) << "still there just before 10 s";
  Frames(3);
  EXPECT_TRUE(controller->activeObjects.empty());
  ASSERT_EQ(destroyed.size(), 2u);
  // Both objects were spawned without a frame between them, so the first creation time serves for
  // both.
  for (float t : destroyed) EXPECT_NEAR(t - created.front(), 10.0f, kFrame + 1e-3f);

  // A game that clears its objects itself asks for no lifetime.
  controller->lifeTime = 0;
  // A handle turns false once its object is destroyed, so it can be tested after the long wait,
  // which a raw pointer could not.
  eng::Handle<InteractableObject> kept = Spawn({0, 0, 0}, "kept");
  Frames(30 * 60);
  EXPECT_TRUE(kept) << "lifeTime 0 is no lifetime";
  EXPECT_EQ(controller->activeObjects.size(), 1u);
}

TEST_F(InteractableTest, ASpawnWithoutAPositionIsSkippedAndTheTimerGoesOn) {
  struct Case {
    const char* name;
    bool setGetter;  // else none at all
  };
  for (const Case& c : {Case{"no getter", false}, Case{"getter with nothing to offer", true}}) {
    SCOPED_TRACE(c.name);
    // The loop shares one fixture, so creations and warnings of the previous case must not count
    // in this one.
    created.clear();
    app().log().Clear();
    if (c.setGetter) controller->Initialize(std::make_shared<FixedPosition>(FixedPosition{std::nullopt}));
    else controller->Initialize(InteractableObjectController::PositionSource{});
    controller->genTime = 0.5f;
    controller->Play();
    Frames(50);
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(app().log().Errors(), 0) << app().log().Dump();
    EXPECT_GE(app().log().Count(eng::LogLevel::Warning, "this spawn is skipped"), 2);
    EXPECT_TRUE(controller->generateTimer()->IsRunning);
    // A position again (from a getter that always has one): spawning resumes on its own.
    controller->Initialize(std::make_shared<AlwaysThere>());
    // 16 frames are 0.53 s, a little more than one interval of 0.5 s, so exactly one spawn is due.
    // Play is not called again, which shows that the skipped spawns left the timer running.
    Frames(16);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(controller->activeObjects.back()->transform().position(), (eng::Vec3{1, 2, 0}));
    controller->Stop();
    controller->DestroyAllObjects();
    Frames(1);
  }
}

TEST_F(InteractableTest, DamageAndDeathEvents) {
  InteractableObject* o = Spawn({0, 0, 0}, "bubble");
  o->Initialize(3);
  std::vector<std::string> log;
  o->onTakeDamage.Add([&](InteractableObject& x) { log.push_back("damage " + std::to_string(x.health())); });
  o->onDie.Add([&](InteractableObject&) { log.push_back("die"); });
  controller->onObjDie.Add([&](InteractableObject&) { log.push_back("objDie"); });
  // The fourth hit lands on an object that is already dead: health stays at 0 instead of going
  // negative, and the damage and death events are raised once more.
  for (int i = 0; i < 4; ++i) o->TakeDamage(1);
  // The controller subscribed at the spawn, before this test did.
  const std::vector<std::string> want = {"damage 2", "damage 1", "damage 0", "objDie",
                                         "die",      "damage 0", "objDie",   "die"};
  EXPECT_EQ(log, want);
  EXPECT_EQ(o->health(), 0);
  EXPECT_FLOAT_EQ(o->HealthRate(), 0);

  // Health is read again after the handlers: one that heals saves it.
  InteractableObject* saved = Spawn({0, 0, 0}, "saved");
  saved->Initialize(2);
  // Damage of 5 on a health of 2 is held at 0, so the handler's test is met and it restores 2.
  // Death is decided after that, hence no death and a rate of 2 / 2 = 1.
  saved->onTakeDamage.Add([](InteractableObject& x) {
    if (x.health() == 0) x.Initialize(2);
  });
  saved->TakeDamage(5);
  EXPECT_FALSE(saved->IsDie());
  EXPECT_FLOAT_EQ(saved->HealthRate(), 1);
}

TEST_F(InteractableTest, APressReportsTheSpawnedObjectsUnderIt) {
  Spawn({-1, 0, 0}, "left");
  Spawn({0.5f, 0, 0}, "right");  // overlaps `left` from x = -0.5 to 0
  InteractableObject* forgotten = Spawn({-5, 0, 0}, "forgotten");
  // The object itself remains with its collider at (-5, 0), so a press there still hits something
  // the controller has to ignore.
  controller->RemoveObjectFromList(*forgotten);
  std::vector<std::string> touched;
  controller->onObjTouch.Add([&](InteractableObject& o) { touched.push_back(o.gameObject().name()); });
  struct Case {
    const char* name;
    eng::Vec2 at;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"only the left one", {-1.5f, 0}, {"left"}},
      {"both where they overlap", {-0.25f, 0.5f}, {"left", "right"}},
      {"not one the controller forgot", {-5, 0}, {}},
      {"nothing on the open sea", {6, 3}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    touched.clear();
    app().TapWorld(c.at);
    std::sort(touched.begin(), touched.end());  // in the physics query's order
    EXPECT_EQ(touched, c.want);
  }
  // A disabled controller hears no presses.
  controller->set_enabled(false);
  touched.clear();
  app().TapWorld({-1.5f, 0});
  EXPECT_TRUE(touched.empty());
}

TEST_F(InteractableTest, ClearingDestroysEveryObjectLastFirst) {
  struct Case {
    const char* name;
    float fade;  // < 0: DestroyAllObjects
  };
  for (const Case& c : {Case{"at once", -1}, Case{"with a fade", 0.5f}}) {
    SCOPED_TRACE(c.name);
    destroyedNames.clear();
    Spawn({-2, 0, 0}, "first");
    Spawn({2, 0, 0}, "second");
    if (c.fade < 0) controller->DestroyAllObjects();
    else controller->DestroyAllWithFade(c.fade);
    // Holds in both cases, because even the immediate way only marks the objects and leaves the
    // list as it is for now.
    EXPECT_EQ(controller->activeObjects.size(), 2u) << "alive until the end of the frame";
    if (c.fade > 0) {
      // 8 frames are 0.27 s, about the middle of the 0.5 s fade. The 8 after them bring it to 0.53
      // s, just past the end.
      Frames(8);
      ASSERT_EQ(controller->activeObjects.size(), 2u);
      const auto* look = controller->activeObjects.front()->GetComponentInChildren<eng::SpriteRenderer>();
      EXPECT_GT(look->color().a, 0.05f) << "fading, not gone";
      EXPECT_LT(look->color().a, 0.95f) << "fading";
      Frames(8);
    } else {
      Frames(1);
    }
    EXPECT_TRUE(controller->activeObjects.empty());
    EXPECT_EQ(destroyedNames, (std::vector<std::string>{"second", "first"}));
  }
}

}  // namespace
}  // namespace input_test

// Broken engine invariants: Debug builds report each one with a message that
// says what the caller did wrong; every build then takes the tolerant path
// these tests check too.
#include <functional>

#include "eng/core/assert.h"
#include "scene_fixture.h"
#include "support/light/assert_capture.h"

using namespace eng;
using namespace scene_test;

namespace {

// Runs `then` from one of its destruction callbacks.
struct OnTheWayOut : Component {
  // Each callback is swapped out for an empty one before it runs, so it fires once even when it
  // triggers the same destruction again.
  std::function<void(OnTheWayOut&)> inDisable, inDestroy;
  int destroyed = 0;
  // Points at a counter in the test, which can still be read once the component is gone.
  int* destroyedCount = nullptr;
protected:
  void OnDisable() override {
    if (auto f = std::exchange(inDisable, nullptr)) f(*this);
  }
  void OnDestroy() override {
    // Counted before the callback, so destruction that re-enters from there sees the current
    // number.
    if (destroyedCount) ++*destroyedCount;
    if (auto f = std::exchange(inDestroy, nullptr)) f(*this);
  }
};

class AssertTest : public SceneTest {
protected:
  // Records broken invariants for the length of each test; without a handler a Debug build would
  // abort at the first one.
  testing_support::AssertCapture asserts;
  OnTheWayOut* Make(const std::string& name, int* destroyedCount) {
    auto* c = GameObject::Create(name)->AddComponent<OnTheWayOut>();
    c->destroyedCount = destroyedCount;
    return c;
  }
};

TEST_F(AssertTest, AFrameRunFromInsideTheDestroyFlushLeavesTheFlushToTheRunningOne) {
  int destroyed = 0;
  OnTheWayOut* first = Make("first", &destroyed);
  // A handle, not a pointer, because it can be tested after the object has been destroyed.
  Handle<GameObject> second(&Make("second", &destroyed)->gameObject());
  first->inDestroy = [&](OnTheWayOut&) {
    // Queued while the flush is already running; the nested frame must leave it for that flush to
    // pick up.
    Destroy(second.get());
    clock.Step();
    engine.RunFrame();  // wrong: a frame inside the flush
  };
  Destroy(&first->gameObject());
  Frame();
  EXPECT_TRUE(asserts.ReportedOnce({"destroy flush", "Destroy(obj)"})) << asserts.Dump();
  EXPECT_EQ(destroyed, 2) << "the running flush took what the handler destroyed";
  EXPECT_FALSE(second);
}

TEST_F(AssertTest, DestroyNowOnAnObjectAlreadyBeingDestroyedDestroysItOnce) {
  int destroyed = 0;
  OnTheWayOut* c = Make("twice", &destroyed);
  Handle<GameObject> go(&c->gameObject());
  // OnDisable runs while the object is already on its way out, so this second call arrives in the
  // middle of the first.
  c->inDisable = [](OnTheWayOut& self) { World::Current().DestroyNow(&self.gameObject()); };
  engine.world().DestroyNow(go.get());
  EXPECT_TRUE(asserts.ReportedOnce({"DestroyNow('twice')", "busy destroying", "Destroy(obj)"})) << asserts.Dump();
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(go);
}

// Before the fix the unload looped for ever on the root that was still
// being destroyed further up the stack.
TEST_F(AssertTest, UnloadingASceneFromTheDestructionOfItsOwnRootEnds) {
  World& world = engine.world();
  Scene* level = world.CreateScene("Level");
  world.SetActiveScene(level);
  int destroyed = 0;
  OnTheWayOut* root = Make("root", &destroyed);
  OnTheWayOut* other = Make("other", &destroyed);
  Handle<GameObject> rootObject(&root->gameObject()), otherObject(&other->gameObject());
  // Runs inside the DestroyNow below: the unload meets its own root half destroyed, must step past
  // it, and still has to destroy the other root. Each is counted once, which gives 2.
  root->inDestroy = [&](OnTheWayOut&) { world.UnloadScene(level); };
  world.DestroyNow(rootObject.get());
  EXPECT_TRUE(asserts.ReportedOnce({"\"Level\"", "'root'", "SceneManager"})) << asserts.Dump();
  EXPECT_EQ(destroyed, 2);
  EXPECT_FALSE(rootObject);
  EXPECT_FALSE(otherObject);
  EXPECT_EQ(world.FindScene("Level"), nullptr);
  EXPECT_TRUE(world.holdingScene()->roots().empty()) << "the parked root was freed";
}

TEST_F(AssertTest, MovingADyingObjectToAnotherSceneLeavesItWhereItIs) {
  World& world = engine.world();
  Scene* start = world.activeScene();
  Scene* other = world.CreateScene("Other");
  OnTheWayOut* c = Make("mover", nullptr);
  c->inDisable = [&](OnTheWayOut& self) {
    world.MoveToScene(&self.gameObject(), other);
    // Checked inside the callback because the object no longer exists once the frame has ended.
    EXPECT_EQ(self.gameObject().scene(), start);
  };
  Destroy(&c->gameObject());
  Frame();
  EXPECT_TRUE(asserts.ReportedOnce({"MoveToScene('mover')", "being destroyed"})) << asserts.Dump();
  EXPECT_TRUE(other->roots().empty());
}

TEST_F(AssertTest, ThePersistentSceneCanBeNeitherUnloadedNorActive) {
  World& world = engine.world();
  GameObject* kept = GameObject::Create("kept");
  DontDestroyOnLoad(kept);
  Handle<GameObject> keptHandle(kept);
  Scene* active = world.activeScene();
  {
    // A capture for each call keeps one refusal's report from being counted with the other's.
    testing_support::AssertCapture unload;
    world.UnloadScene(world.persistentScene());
    EXPECT_TRUE(unload.ReportedOnce({"UnloadScene(\"DontDestroyOnLoad\")", "destroy their objects"})) << unload.Dump();
  }
  // The refused unload must leave the scene's objects alive.
  EXPECT_TRUE(keptHandle);
  {
    testing_support::AssertCapture activate;
    world.SetActiveScene(world.persistentScene());
    EXPECT_TRUE(activate.ReportedOnce({"SetActiveScene(\"DontDestroyOnLoad\")", "DontDestroyOnLoad(obj)"}))
        << activate.Dump();
  }
  EXPECT_EQ(world.activeScene(), active);
}

// Suspends for one frame, so it is still running when the test looks at its handle.
Task Idle() { co_await NextFrame{}; }

TEST_F(AssertTest, StartingAnEmptyTaskIsRefused) {
  OnTheWayOut* c = Make("runner", nullptr);
  Task task = Idle();
  TaskHandle first = c->StartTask(std::move(task));
  // The move above left the task without a coroutine, so there is nothing to start and the
  // returned handle is not running.
  TaskHandle again = c->StartTask(std::move(task));  // NOLINT(bugprone-use-after-move): the mistake under test
  EXPECT_TRUE(asserts.ReportedOnce({"StartTask on OnTheWayOut on 'runner'", "empty", "StartTask(CRun())"}))
      << asserts.Dump();
  EXPECT_TRUE(first.IsRunning());
  EXPECT_FALSE(again.IsRunning());
}

#ifndef NDEBUG
// Without a handler installed, a broken invariant stops a Debug build at
// once, with the message on the log.
TEST(AssertDeathTest, TheDefaultHandlerLogsAndAborts) {
  // Everything is built inside the statement, which runs in a child process that is expected to
  // die. A plain TEST is used because the fixture's capture would take the report and prevent the
  // abort. The pattern is matched against what the child writes to standard error.
  EXPECT_DEATH(
      {
        Log::SetSink({});
        ManualClock clock{1.0 / 30.0};
        Engine engine{clock};
        engine.world().SetActiveScene(engine.world().persistentScene());
      },
      "engine assertion failed: SetActiveScene");
}
#endif

}  // namespace

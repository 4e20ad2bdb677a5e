// Every boundary where the engine calls back writes one line in one format,
// naming the object, component or hook, and the frame goes on.
#include <functional>
#include <stdexcept>

#include "eng/event/event.h"
#include "eng/scene/contain.h"
#include "scene_fixture.h"

using namespace eng;
using namespace scene_test;

namespace {

// Awake and Update run whatever a test puts into the two functions. An empty std::function throws
// std::bad_function_call when called, so each is checked first; otherwise an unset one would log
// an error no case asked for.
struct Throws : Component {
  std::function<void()> inAwake, inUpdate;
protected:
  void Awake() override {
    if (inAwake) inAwake();
  }
  void Update() override {
    if (inUpdate) inUpdate();
  }
};

void Boom() { throw std::runtime_error("boom"); }

// The co_return is not reached, but it makes this a coroutine, so what Boom throws is caught
// inside the coroutine and goes to the task's promise first, not straight to the caller.
Task FailsAtOnce() {
  Boom();
  co_return;
}

// Here the predicate throws, not the task's own code, so the expected log line says "frame task
// wait condition" where FailsAtOnce gets "frame task".
Task WaitsOnAThrowingCondition() {
  WaitUntil failing{[]() -> bool { throw std::runtime_error("boom"); }};
  co_await failing;
}

class ContainTest : public SceneTest {
protected:
  Event<> onPaused{"onPaused"};
  Probe* witness = nullptr;
  std::vector<Engine::HookId> hooks;

  ContainTest() { witness = GameObject::Create("witness")->AddComponent<Probe>(&calls, "w"); }
  Throws* MakeThrows(const std::string& name) { return GameObject::Create(name)->AddComponent<Throws>(); }
};

// arrange runs before a single Frame() and must lead to exactly one error in it; line is compared
// with the whole text of that log entry.
struct Case {
  const char* what;
  std::function<void()> arrange;
  const char* line;
};

TEST_F(ContainTest, EachBoundaryLogsOneLineInOneFormatAndTheFrameGoesOn) {
  const Case cases[] =
      {
          {"lifecycle", [this] { MakeThrows("bad one")->inUpdate = Boom; },
           "exception in Update (Throws on 'bad one'): boom"},
          {"non-standard exception", [this] { MakeThrows("odd")->inUpdate = [] { throw 42; }; },
           "exception in Update (Throws on 'odd'): unknown exception"},
          {"event handler",
           [this] {
    GameObject* go = GameObject::Create("pauser");
    onPaused.Add(Boom, go);
    // Posting puts the Invoke inside the frame. The event contains the throw itself, so the posted
    // callback ends normally and no second line for it appears.
    engine.Post([this] { onPaused.Invoke(); });
           },
           "exception in onPaused ('pauser'): boom"},
          {"task step",
           [this] {
    Throws* owner = MakeThrows("worker");
    owner->inUpdate = [owner] {
      owner->inUpdate = nullptr;
      owner->StartTask(FailsAtOnce());
    };
           },
           "exception in frame task (Throws on 'worker'): boom"},
             {"task wait condition", [this] { MakeThrows("waiter")->StartTask(WaitsOnAThrowingCondition()); },
              "exception in frame task wait condition (Throws on 'waiter'): boom"},
             {"post", [this] { engine.Post(Boom); }, "exception in posted callback: boom"},
             {"hook", [this] { hooks.push_back(engine.AddHook(Phase::Animate, 0, "probe hook", Boom)); },
              "exception in Animate hook (probe hook): boom"},
             {"hook that removed itself first",
              [this] {
    // The id is known only after AddHook returns, yet the lambda passed to it needs it, so both
    // share it through a pointer that is filled in before the hook first runs.
    auto id = std::make_shared<Engine::HookId>();
    *id = engine.AddHook(Phase::Render, 0, "quitter", [this, id] {
      engine.RemoveHook(*id);
      Boom();
    });
              },
              "exception in Render hook (a removed hook): boom"},
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    logs.Clear();
    const int before = witness->updates;
    c.arrange();
    Frame();
    ASSERT_EQ(logs.Errors(), 1) << logs.Dump();
    EXPECT_EQ(logs.entries()[0].text, c.line);
    EXPECT_EQ(witness->updates, before + 1) << "the rest of the frame ran";
    // Clear the stage for the next case.
    for (Engine::HookId id : hooks) engine.RemoveHook(id);
    hooks.clear();
    for (GameObject* root : engine.world().activeScene()->roots())
      if (root->name() != "witness") Destroy(root);
    // Destroy waits for the end of a frame, so the clean-up Frame() below still finds these
    // objects in the world; with their functions emptied they cannot throw in it.
    engine.world().VisitAll(true, [](const GameObject& go) {
      for (auto* th : go.GetComponents<Throws>()) th->inUpdate = nullptr;
      return true;
    });
    Frame();
  }
}

TEST_F(ContainTest, AnAwakeThatThrowsStillLeavesTheComponentAttached) {
  GameObject* go = GameObject::Create("inactive");
  go->SetActive(false);
  // On an active object Awake would run inside AddComponent, before inAwake could be set. Starting
  // inactive puts it off until SetActive(true).
  go->AddComponent<Throws>()->inAwake = Boom;
  go->SetActive(true);
  ASSERT_EQ(logs.Errors(), 1) << logs.Dump();
  EXPECT_EQ(logs.entries()[0].text, "exception in Awake (Throws on 'inactive'): boom");
  EXPECT_NE(go->GetComponent<Throws>(), nullptr);
}

TEST(ContainFormat, ANameOrNoSubjectAndTheResultSaysWhetherItRan) {
  testing_support::LogCapture logs;
  EXPECT_TRUE(Contain("quiet work", "a system", [] {}));
  EXPECT_FALSE(Contain("installing the system", "audio", Boom));
  EXPECT_FALSE(Contain("posted callback", nullptr, Boom));
  ASSERT_EQ(logs.Errors(), 2) << logs.Dump();
  EXPECT_EQ(logs.entries()[0].text, "exception in installing the system (audio): boom");
  EXPECT_EQ(logs.entries()[1].text, "exception in posted callback: boom");
}

}  // namespace

/*
 * Pins down when lifecycle calls happen and in what order, mainly by comparing the log that Probe
 * components write with an expected string. On an active object Awake and OnEnable come at once
 * inside AddComponent; Start and Update wait for a frame, and Destroy takes effect at a frame's
 * end. The table test therefore runs a Frame(), clears the log, acts, and compares either straight
 * away or after another Frame(). The tests for destruction, handles and a throwing Update build on
 * the same timing, partly with counters in place of the log.
 */
#include "scene_fixture.h"

using namespace eng;
using namespace scene_test;

namespace {

// ---------------------------------------------------------------- lifecycle order

struct Tree {
  GameObject* a;
  GameObject* b;
  Probe* pa;
  Probe* pb;
};

// Creation order fixes the log: both objects are active, so a's probe gets Awake and OnEnable
// before b's probe exists, and the two Starts follow together in the first frame.
Tree MakeTree(CallLog& log) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", &a->transform());
  Probe* pa = a->AddComponent<Probe>(&log, "a");
  Probe* pb = b->AddComponent<Probe>(&log, "b");
  return {a, b, pa, pb};
}

TEST_F(SceneTest, LifecycleTableOfActions) {
  struct Row {
    const char* action;
    std::function<void(Tree&)> act;
    // Destroy is carried out in the frame that follows, so its rows need one before the log is
    // compared; the other actions write their calls before they return.
    bool frameAfter;
    const char* expected;
  };
  const Row rows[] =
      {
          {"deactivate parent", [](Tree& t) { t.a->SetActive(false); }, false, "a.OnDisable b.OnDisable"},
          {"deactivate child", [](Tree& t) { t.b->SetActive(false); }, false, "b.OnDisable"},
          {"disable component", [](Tree& t) { t.pa->set_enabled(false); }, false, "a.OnDisable"},
          {"disable then enable",
           [](Tree& t) {
    t.pa->set_enabled(false);
    t.pa->set_enabled(true);
           },
           false, "a.OnDisable a.OnEnable"},
          {"reactivate",
           [](Tree& t) {
    t.a->SetActive(false);
    t.a->SetActive(true);
           },
           false, "a.OnDisable b.OnDisable a.OnEnable b.OnEnable"},
            {"destroy parent", [](Tree& t) { Destroy(t.a); }, true, "a.OnDisable b.OnDisable b.OnDestroy a.OnDestroy"},
            {"destroy component", [](Tree& t) { Destroy(t.pb); }, true, "b.OnDisable b.OnDestroy"},
            {"destroy inactive child",
             [](Tree& t) {
    // The OnDisable in the expected string comes from here. Destroying the already inactive child
    // then adds OnDestroy alone.
    t.b->SetActive(false);
    Destroy(t.b);
             },
             true, "b.OnDisable b.OnDestroy"},
      {"reparent under inactive",
       [](Tree& t) {
    // Nothing deactivates b directly; getting an inactive parent is enough for OnDisable, and it
    // comes during SetParent itself.
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    t.b->transform().SetParent(&off->transform());
       },
       false, "b.OnDisable"},
      };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.action);
    Tree t = MakeTree(calls);
    Frame();
    EXPECT_EQ(calls.Joined(), "a.Awake a.OnEnable b.Awake b.OnEnable a.Start b.Start");
    calls.Clear();
    row.act(t);
    if (row.frameAfter) Frame();
    EXPECT_EQ(calls.Joined(), row.expected);
    calls.Clear();
    // Clean slate for the next row (its own destruction is not under test).
    for (Scene* s : engine.world().loadedScenes())
      while (!s->roots().empty()) engine.world().DestroyNow(s->roots().back());
    // The DestroyNow calls above logged OnDisable and OnDestroy of their own, which would
    // otherwise stand before the next row's Awake lines.
    calls.Clear();
  }
}

TEST_F(SceneTest, ComponentOnInactiveObjectAwakensOnlyWhenActivated) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  auto* p = go->AddComponent<Probe>(&calls, "a");
  Frame();
  EXPECT_EQ(calls.Joined(), "");
  EXPECT_FALSE(p->awoken());
  go->SetActive(true);
  EXPECT_EQ(calls.Joined(), "a.Awake a.OnEnable");
  Frame();
  EXPECT_EQ(calls.Joined(), "a.Awake a.OnEnable a.Start");
}

TEST_F(SceneTest, DisabledComponentStillAwakensButStartsOnlyWhenEnabled) {
  GameObject* go = GameObject::Create("a");
  // Without this, AddComponent would run Awake and OnEnable at once, before set_enabled(false)
  // could have any say.
  go->SetActive(false);
  auto* p = go->AddComponent<Probe>(&calls, "a");
  p->set_enabled(false);
  go->SetActive(true);
  Frames(2);
  EXPECT_EQ(calls.Joined(), "a.Awake");
  EXPECT_EQ(p->updates, 0);
  p->set_enabled(true);
  EXPECT_EQ(calls.Joined(), "a.Awake a.OnEnable");
  Frame();
  EXPECT_EQ(calls.Joined(), "a.Awake a.OnEnable a.Start");
  EXPECT_EQ(p->updates, 1);
}

// OnDestroy goes only to a component that had Awake. This one sits on an inactive object from the
// start, so the log stays empty although the object is destroyed.
TEST_F(SceneTest, NeverAwokenComponentGetsNoOnDestroy) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Probe>(&calls, "a");
  Destroy(go);
  Frame();
  EXPECT_EQ(calls.Joined(), "");
}

// Creates a child with a Probe in its own Start: that child must start in the same start phase.
class Spawner : public Component {
public:
  explicit Spawner(CallLog* log) : log_(log) {}
protected:
  void Start() override {
    GameObject* c = GameObject::Create("child", &transform());
    c->AddComponent<Probe>(log_, "c");
  }
  CallLog* log_;
};

// Creates an object during Update: it must start only on the following frame.
class UpdateSpawner : public Component {
public:
  explicit UpdateSpawner(CallLog* log) : log_(log) {}
  Probe* spawned = nullptr;
protected:
  void Update() override {
    // Update runs again in later frames; without this check it would create another object each
    // time and replace the pointer the test reads.
    if (spawned) return;
    spawned = GameObject::Create("late")->AddComponent<Probe>(log_, "late");
  }
  CallLog* log_;
};

TEST_F(SceneTest, StartPhaseTakesStartsQueuedByStartButNotByUpdate) {
  GameObject::Create("s")->AddComponent<Spawner>(&calls);
  Frame();
  EXPECT_EQ(calls.Joined(), "c.Awake c.OnEnable c.Start");

  calls.Clear();
  auto* us = GameObject::Create("u")->AddComponent<UpdateSpawner>(&calls);
  Frame();  // u starts, its Update spawns "late"
  EXPECT_EQ(calls.Joined(), "late.Awake late.OnEnable");
  EXPECT_EQ(us->spawned->updates, 0);
  Frame();
  EXPECT_EQ(calls.Joined(), "late.Awake late.OnEnable late.Start");
  EXPECT_EQ(us->spawned->updates, 1);
}

// ---------------------------------------------------------------- destruction

class DestroysOther : public Component {
public:
  Handle<GameObject> victim;
protected:
  void OnDestroy() override { Destroy(victim.get()); }
};

TEST_F(SceneTest, DestroyFromOnDestroyIsFlushedInTheSamePass) {
  GameObject* a = GameObject::Create("a");
  GameObject* v = GameObject::Create("v");
  v->AddComponent<Probe>(&calls, "v");
  a->AddComponent<DestroysOther>()->victim = v;
  Handle<GameObject> hv(v);
  Frame();
  calls.Clear();
  // a's OnDestroy queues v while the destructions are already being carried out; one Frame() still
  // has to be enough for both.
  Destroy(a);
  Frame();
  EXPECT_FALSE(hv);
  EXPECT_EQ(calls.Joined(), "v.OnDisable v.OnDestroy");
}

TEST_F(SceneTest, DelayedDestroyFollowsGameTimeAndFreezesAtTimeScaleZero) {
  GameObject* a = GameObject::Create("a");
  Handle<GameObject> h(a);
  Destroy(a, 0.5f);
  Frames(10);  // 0.333 s
  EXPECT_TRUE(h);
  Time::setTimeScale(0);
  Frames(60);
  EXPECT_TRUE(h);
  Time::setTimeScale(1);
  // The first 10 frames and these 6 make 16/30, about 0.533 s of game time, past the 0.5 s delay.
  // The 60 frames at scale 0, two seconds on the clock, add nothing.
  Frames(6);  // passes 0.5 s of game time
  EXPECT_FALSE(h);
}

TEST_F(SceneTest, DestroyingAComponentKeepsItsObjectAndHandlesSeeIt) {
  GameObject* a = GameObject::Create("a");
  Probe* p = a->AddComponent<Probe>(&calls, "a");
  Handle<Probe> hp(p);
  Handle<GameObject> ha(a);
  Destroy(p);
  EXPECT_EQ(a->GetComponent<Probe>(), p);  // until the end of the frame
  Frame();
  EXPECT_FALSE(hp);
  EXPECT_TRUE(ha);
  EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
}

TEST_F(SceneTest, DestroyingATransformIsRefusedWithAnError) {
  GameObject* a = GameObject::Create("a");
  Destroy(&a->transform());
  Frame();
  EXPECT_TRUE(Handle<GameObject>(a));
  EXPECT_EQ(logs.Count(LogLevel::Error, "Transform"), 1);
}

TEST_F(SceneTest, SlotsAreReusedButOldHandlesStayDead) {
  GameObject* a = GameObject::Create("a");
  Handle<GameObject> old(a);
  // Copied now, because a must not be read once the frame has destroyed it.
  int oldId = a->GetInstanceID();
  Destroy(a);
  Frame();
  GameObject* b = GameObject::Create("b");  // likely the same slot
  EXPECT_FALSE(old);
  EXPECT_NE(b->GetInstanceID(), oldId);
}

// ---------------------------------------------------------------- containment

class Thrower : public Component {
public:
  int after = 0;
protected:
  void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(SceneTest, ThrowingUpdateIsLoggedWithTheObjectNameAndOthersStillRun) {
  GameObject::Create("bad one")->AddComponent<Thrower>();
  auto* p = GameObject::Create("good")->AddComponent<Probe>(&calls, "g");
  Frames(3);
  EXPECT_EQ(p->updates, 3);
  // Three errors in three frames: a component whose Update throws is not switched off but called
  // again in the next frame.
  EXPECT_EQ(logs.Count(LogLevel::Error, "'bad one'"), 3);
  EXPECT_TRUE(logs.Contains("boom"));
}

}  // namespace

/*
 * Drives Event through handlers that change or break the dispatch they are called from: they add,
 * remove, invoke again, throw, or destroy the object holding the event. The handlers leave counts
 * or strings behind, which are compared once Invoke returns. The scene-based cases also tie
 * handlers to components and objects, where Destroy takes effect at the next Frame() and
 * DestroyNow at once; posted callbacks likewise wait for Frame().
 */
#include "eng/event/event.h"

#include "scene_fixture.h"

using namespace eng;
using namespace scene_test;

namespace {

TEST(Event, AddDuringDispatchIsNotCalledAndRemovedBeforeItsTurnIsSkipped) {
  Event<int> ev;
  std::vector<std::string> seen;
  // Captured by reference: the first handler is added before this id is known and reads it when
  // called, by which time it is set.
  Subscription third = 0;
  ev.Add([&](int v) {
    seen.push_back("first " + std::to_string(v));
    ev.Add([&](int) { seen.push_back("added"); });
    ev.Remove(third);
  });
  ev.Add([&](int) { seen.push_back("second"); });
  third = ev.Add([&](int) { seen.push_back("third"); });
  ev.Invoke(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"first 1", "second"}));
  seen.clear();
  ev.Invoke(2);  // now the added one runs (and adds another, not called yet)
  EXPECT_EQ(seen, (std::vector<std::string>{"first 2", "second", "added"}));
}

TEST(Event, SelfRemovalAndNestedDispatch) {
  Event<> ev;
  int once = 0, nested = 0, depth = 0;
  Subscription self = 0;
  self = ev.Add([&] {
    ++once;
    ev.Remove(self);
  });
  ev.Add([&] {
    ++nested;
    // The first Invoke gives nested 1, then the inner one, with self already removed, makes it 2
    // and stops because depth is now 1. By the second outer Invoke depth is 2, so nothing nests
    // and once stays 1.
    if (depth++ == 0) ev.Invoke();
  });
  ev.Invoke();
  EXPECT_EQ(once, 1);
  EXPECT_EQ(nested, 2);
  ev.Invoke();
  EXPECT_EQ(once, 1);
  EXPECT_EQ(ev.Count(), 1u);
}

class Listener : public Component {
public:
  int hits = 0;
  int otherHits = 0;
  void OnHit(int) { ++hits; }
  void OnOther(int) { ++otherHits; }
};

TEST_F(SceneTest, RemovalByObjectAndMemberFunctionIdentity) {
  Event<int> ev;
  auto* a = GameObject::Create("a")->AddComponent<Listener>();
  auto* b = GameObject::Create("b")->AddComponent<Listener>();
  ev.Add(a, &Listener::OnHit);
  ev.Add(a, &Listener::OnOther);
  ev.Add(b, &Listener::OnHit);
  EXPECT_TRUE(ev.Remove(a, &Listener::OnHit));
  EXPECT_FALSE(ev.Remove(a, &Listener::OnHit));  // already gone
  ev.Invoke(0);
  EXPECT_EQ(a->hits, 0);
  EXPECT_EQ(a->otherHits, 1);
  EXPECT_EQ(b->hits, 1);
}

TEST_F(SceneTest, ASubscriptionOfADestroyedComponentEnds) {
  Event<int> ev;
  auto* a = GameObject::Create("a")->AddComponent<Listener>();
  ev.Add(a, &Listener::OnHit);
  Destroy(&a->gameObject());
  Frame();
  EXPECT_EQ(ev.Count(), 0u);
  ev.Invoke(1);  // must not touch freed memory (ASan would say so)
}

TEST_F(SceneTest, AThrowingHandlerIsLoggedWithItsOwnerAndTheRestRun) {
  Event<> ev("onPaused");
  GameObject* go = GameObject::Create("pauser");
  int after = 0;
  ev.Add([] { throw std::runtime_error("bad handler"); }, go);
  ev.Add([&] { ++after; });
  ev.Invoke();
  EXPECT_EQ(after, 1);
  EXPECT_EQ(logs.Count(LogLevel::Error, "onPaused"), 1);
  EXPECT_TRUE(logs.Contains("'pauser'"));
}

TEST_F(SceneTest, PostedCallbacksRunInThePostsPhaseContained) {
  int ran = 0;
  engine.Post([] { throw std::runtime_error("posted boom"); });
  engine.Post([&] { ++ran; });
  EXPECT_EQ(ran, 0);
  Frame();
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(logs.Contains("posted boom"));
}

}  // namespace

namespace {

class Announcer : public eng::Component {
public:
  eng::Event<> ring;
};

TEST_F(SceneTest, AHandlerThatDestroysTheEventsOwnerAtOnceEndsTheDispatchSafely) {
  auto* a = eng::GameObject::Create("announcer")->AddComponent<Announcer>();
  int later = 0;
  // The event is a member of the announcer, so it is destroyed while its own Invoke is still on
  // the stack; that Invoke must then stop without touching its handler list again.
  a->ring.Add([&] { engine.world().DestroyNow(&a->gameObject()); });
  a->ring.Add([&] { ++later; });
  a->ring.Invoke();  // ASan reports a use-after-free if the dispatch goes on
  EXPECT_EQ(later, 0);
}

}  // namespace

#include "scene_fixture.h"

using namespace eng;
using namespace scene_test;

namespace {

TEST_F(SceneTest, AwakeAndOnEnableRunInsideAddComponentStartOnTheNextFrame) {
  GameObject* go = GameObject::Create("a");
  auto* p = go->AddComponent<Probe>(&calls, "a");
  EXPECT_EQ(calls.Joined(), "a.Awake a.OnEnable");
  EXPECT_EQ(p->updates, 0);
  Frame();
  EXPECT_EQ(calls.Joined(), "a.Awake a.OnEnable a.Start");
  EXPECT_EQ(p->updates, 1);
}

TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesGoToNone) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Probe>(&calls, "a");
  Handle<GameObject> h(go);
  Frame();
  calls.Clear();
  Destroy(go);
  EXPECT_TRUE(h);  // still alive until the flush
  EXPECT_EQ(calls.Joined(), "");
  Frame();
  EXPECT_FALSE(h);
  EXPECT_EQ(h.get(), nullptr);
  EXPECT_THROW((void)h->name(), MissingObjectError);
  EXPECT_EQ(calls.Joined(), "a.OnDisable a.OnDestroy");
}

}  // namespace

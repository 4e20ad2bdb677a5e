/*
 * Checks the scene tree from several sides: how transforms combine through parents, what
 * re-parenting keeps, which objects the lookups visit, and what outlives a scene or a whole world.
 * The cases build small trees with GameObject::Create, which puts a new object under the given
 * parent or, without one, at the root of the active scene. Handles are used where an object may be
 * gone by the time it is checked.
 */
#include "scene_fixture.h"

using namespace eng;
using namespace scene_test;

namespace {

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(SceneTest, WorldAndLocalTransformsComposeThroughParentsIncludingMirroring) {
  GameObject* p = GameObject::Create("p");
  p->transform().set_localPosition({2, 1, 0});
  p->transform().set_localRotation(Quat::EulerZ(90));
  p->transform().set_localScale({-2, 2, 1});  // mirrored in x
  GameObject* c = GameObject::Create("c", &p->transform());
  c->transform().set_localPosition({1, 0, 0});
  // local x=1 -> scaled -2 -> rotated 90deg -> (0,-2) -> translated (2,-1)
  ExpectNear(c->transform().position(), {2, -1, 0});
  // Setting a world position has to undo the parent: (0,0) minus (2,1) is (-2,-1), turned back by
  // 90 degrees (-1,2), and divided by the scale (-2,2) it gives local (0.5,1).
  c->transform().set_position({0, 0, 0});
  ExpectNear(c->transform().position(), {0, 0, 0});
  EXPECT_NEAR(c->transform().lossyScale().x, -2, 1e-5f);
  EXPECT_NEAR(c->transform().eulerAngles().z, 90, 1e-3f);
}

TEST_F(SceneTest, SetParentKeepsWorldPoseAndRefusesCycles) {
  GameObject* a = GameObject::Create("a");
  a->transform().set_position({5, 5, 0});
  a->transform().set_localScale({2, 2, 1});
  GameObject* b = GameObject::Create("b");
  b->transform().set_position({6, 5, 0});
  // The world pose is kept by default, so the local values are recomputed: one unit to the right
  // of a, divided by its scale of 2, is 0.5, and b's local scale becomes 0.5 to stay 1 in the
  // world.
  b->transform().SetParent(&a->transform());
  ExpectNear(b->transform().position(), {6, 5, 0});
  ExpectNear(b->transform().localPosition(), {0.5f, 0, 0});
  ExpectNear(b->transform().lossyScale(), {1, 1, 1});
  // b is already a child of a, so this would close a loop; a stays without a parent and an error
  // is logged.
  a->transform().SetParent(&b->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_EQ(logs.Count(LogLevel::Error, "descendant"), 1);
  // With false the local position is kept instead, so (0.5,0,0) becomes b's world position and it
  // jumps there from (6,5,0).
  b->transform().SetParent(nullptr, false);
  ExpectNear(b->transform().position(), {0.5f, 0, 0});
}

struct Marker : Component {
  explicit Marker(std::string t = "") : tag(std::move(t)) {}
  std::string tag;
};

TEST_F(SceneTest, LookupsWalkDepthFirstAndRespectInactive) {
  //  root(M:r)
  //   ├─ a (inactive) ── a1(M:a1)
  //   └─ b(M:b) ── b1(M:b1)
  GameObject* root = GameObject::Create("root");
  root->AddComponent<Marker>("r");
  GameObject* a = GameObject::Create("a", &root->transform());
  GameObject::Create("a1", &a->transform())->AddComponent<Marker>("a1");
  // a1 is not deactivated itself, but an inactive ancestor is enough to hide it from lookups that
  // are not passed true.
  a->SetActive(false);
  GameObject* b = GameObject::Create("b", &root->transform());
  b->AddComponent<Marker>("b");
  GameObject* b1 = GameObject::Create("b1", &b->transform());
  b1->AddComponent<Marker>("b1");

  auto tags = [](const std::vector<Marker*>& v) {
    std::string s;
    for (auto* m : v) s += m->tag + " ";
    return s;
  };
  EXPECT_EQ(tags(root->GetComponentsInChildren<Marker>()), "r b b1 ");
  EXPECT_EQ(tags(root->GetComponentsInChildren<Marker>(true)), "r a1 b b1 ");
  EXPECT_EQ(a->GetComponentInChildren<Marker>(), nullptr);  // a itself is inactive
  EXPECT_EQ(a->GetComponentInChildren<Marker>(true)->tag, "a1");
  EXPECT_EQ(b1->GetComponentInParent<Marker>()->tag, "b1");
  EXPECT_EQ(b1->transform().parent()->gameObject().GetComponentInParent<Marker>()->tag, "b");
  EXPECT_EQ(tags(FindObjectsOfType<Marker>()), "r b b1 ");
  EXPECT_EQ(tags(FindObjectsOfType<Marker>(true)), "r a1 b b1 ");
  EXPECT_EQ(root->transform().Find("b/b1"), &b1->transform());
  EXPECT_EQ(root->transform().Find("b/zz"), nullptr);
  EXPECT_EQ(engine.world().Find("b1"), b1);
}

TEST_F(SceneTest, PersistentObjectsSurviveUnloadingTheirScene) {
  World& w = engine.world();
  Scene* s = w.CreateScene("Level");
  w.SetActiveScene(s);
  GameObject* keep = GameObject::Create("Manager");
  GameObject* child = GameObject::Create("child", &keep->transform());
  GameObject* gone = GameObject::Create("Level Thing");
  DontDestroyOnLoad(child);  // applies to its root, with a warning
  EXPECT_EQ(keep->scene(), w.persistentScene());
  EXPECT_EQ(child->scene(), w.persistentScene());
  EXPECT_EQ(logs.Count(LogLevel::Warning, "not a root"), 1);
  Handle<GameObject> hk(keep), hg(gone);
  w.UnloadScene(s);
  EXPECT_TRUE(hk);
  EXPECT_FALSE(hg);
  // A parent is visited before its children, so the Transform found first is Manager's and not
  // that of child.
  EXPECT_EQ(FindObjectOfType<Transform>()->gameObject().name(), "Manager");
}

TEST_F(SceneTest, InstanceNumbersAreUniqueAndComponentsCanBeAddedAtRunTime) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
  Frame();
  auto* m = a->AddComponent<Marker>("late");
  EXPECT_TRUE(m->awoken());
  EXPECT_NE(m->GetInstanceID(), a->GetInstanceID());
  EXPECT_EQ(a->GetComponents<Component>().size(), 2u);  // Transform + Marker
}

}  // namespace

namespace {

TEST(WorldLifetime, AHandleFromAnEarlierWorldNeverResolvesInALaterOne) {
  eng::Handle<eng::GameObject> stale;
  {
    // GameObject::Create names no engine, so the first one is confined to this scope and destroyed
    // before the second is built.
    eng::ManualClock clock;
    eng::Engine first(clock);
    stale = eng::GameObject::Create("from the first world");
  }
  eng::ManualClock clock;
  eng::Engine second(clock);
  for (int i = 0; i < 50; ++i) eng::GameObject::Create("filler");  // reuse the same slots
  EXPECT_EQ(stale.get(), nullptr);
}

}  // namespace

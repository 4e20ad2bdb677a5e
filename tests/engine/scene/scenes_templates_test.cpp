/*
 * Checks how templates turn a registered builder into a hidden prototype and then into live
 * instances. The builder runs once for the prototype and again for each instance; the settings
 * found on the source are then copied over the fresh tree, before Awake. A test therefore edits
 * the prototype, instantiates, and compares the copy with what its components recorded on waking.
 * Sign and Label hold plain settings, while the gauges add a second settings level and run-time
 * state that must stay behind. The remaining tests cover placement, nesting, failing builders and
 * prototypes kept per world.
 */
#include "eng/scene/settings.h"
#include "scenes_fixture.h"

using namespace eng;
using namespace scene_test;

namespace {

// A component with settings, recording what it saw when it woke.
struct SignSettings {
  // The defaults matter to the tests: they are what an instance shows when nothing was written
  // into its source.
  int kind = 0;
  bool playClip = true;
  // Being a setting, the pointer travels to each copy together with the rest. It is null until a
  // builder sets it, hence the checks in the callbacks.
  CallLog* log = nullptr;
};

// WithSettings makes the fields of SignSettings members of the component, so kind and log are used
// here without a prefix.
class Sign : public WithSettings<Component, SignSettings> {
public:
  // Starts at -1 so that "has not woken" cannot be mistaken for having woken with the default kind
  // 0.
  int kindAtAwake = -1;
  Vec3 positionAtAwake{};

protected:
  // Takes its snapshot at the earliest callback. Settings or a position applied after Awake would
  // be right on the finished object but wrong in these two fields.
  void Awake() override {
    kindAtAwake = kind;
    positionAtAwake = transform().position();
    if (log) log->Add(name() + ".Awake");
  }
  void OnEnable() override {
    if (log) log->Add(name() + ".OnEnable");
  }
  void Start() override {
    if (log) log->Add(name() + ".Start");
  }
};

struct LabelSettings {
  std::string text = "default";
};

class Label : public WithSettings<Component, LabelSettings> {};

// Compares each axis with a tolerance of 1e-4, since positions that pass through a rotated and
// scaled parent do not come out exact in floating point.
bool Near(Vec3 a, Vec3 b) {
  return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f;
}

class TemplateTest : public ScenesTest {
protected:
  // Counts each run of the "Sign" builder, for prototypes and instances alike.
  int builds = 0;

  TemplateTest() {
    // "Sign": a root with a Sign, a child "Label" with two Labels.
    AddTemplate("Sign", [this](GameObject& root) {
      ++builds;
      // An offset other than zero lets the placement tests tell "the template's own position" from
      // "no position set".
      root.transform().set_localPosition({0.5f, 0, 0});
      root.AddComponent<Sign>()->log = &calls;
      GameObject* label = GameObject::Create("Label", &root.transform());
      label->AddComponent<Label>();
      // The two Labels differ in their text, so a copy that mixed up components of the same type
      // would be noticed.
      label->AddComponent<Label>()->text = "second";
    });
  }
  // Goes through the resource cache, so repeated calls give the same Template while it stays
  // cached.
  std::shared_ptr<Template> SignTemplate() { return Resources::Load<Template>("Sign"); }
};

TEST_F(TemplateTest, PrototypeIsBuiltOnceHiddenAndNeverAwakes) {
  auto t = SignTemplate();
  GameObject* proto = t->root();
  ASSERT_NE(proto, nullptr);
  EXPECT_EQ(Resources::Load<Template>("Sign"), t) << "cached: the same Template";
  EXPECT_EQ(t->root(), proto);
  EXPECT_EQ(builds, 1);
  // The prototype is inactive because of where it is kept, not through its own flag. That leaves
  // activeSelf free to say whether instances begin active.
  EXPECT_FALSE(proto->activeInHierarchy());
  EXPECT_TRUE(proto->activeSelf()) << "the prototype keeps the template's own active flag";
  EXPECT_EQ(proto->scene(), world().holdingScene());
  EXPECT_TRUE(Templates::HasPrototype("Sign"));
  EXPECT_EQ(Templates::PathOf(proto), "Sign");

  // Three frames are ample for a callback to show, as a live object would have had its Start after
  // one.
  Frames(3);
  EXPECT_FALSE(proto->GetComponent<Sign>()->awoken());
  EXPECT_EQ(calls.Joined(), "");
  EXPECT_EQ(FindObjectOfType<Sign>(true), nullptr);
  EXPECT_EQ(FindObjectOfType<Label>(true), nullptr);
  EXPECT_EQ(world().Find("Sign"), nullptr);
  // Code that walks the loaded scenes must not come across prototypes, so their scene is left out
  // of this list.
  for (Scene* s : world().loadedScenes()) EXPECT_NE(s, world().holdingScene());

  // Scene loads leave it alone.
  AddScene("Other", SceneDefinition([] {}));
  SceneManager::LoadScene("Other");
  Frame();
  EXPECT_EQ(t->root(), proto);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(Resources::UnloadUnused(), 0u) << "the Template is still held here";
  EXPECT_EQ(calls.Joined(), "");
}

TEST_F(TemplateTest, SettingsWrittenIntoThePrototypeReachLaterInstancesOnly) {
  auto t = SignTemplate();
  // Made before the edits below and checked afterwards: an instance takes its values when it is
  // created and keeps no link to the prototype.
  GameObject* before = Instantiate(*t);

  Sign* protoSign = t->GetComponent<Sign>();
  protoSign->kind = 7;
  protoSign->playClip = false;
  // GetComponents returns the Labels in the order in which the builder added them, so index 1 is
  // the one with "second".
  auto protoLabels = t->root()->transform().Find("Label")->gameObject().GetComponents<Label>();
  protoLabels[1]->text = "changed";
  // The layer belongs to the object and not to any settings struct, and it has to be copied as
  // well.
  t->root()->layer = 5;

  GameObject* after = Instantiate(*t);
  GameObject* again = Instantiate(*Resources::Load<Template>("Sign"));

  Sign* b = before->GetComponent<Sign>();
  EXPECT_EQ(b->kind, 0);
  EXPECT_TRUE(b->playClip);
  EXPECT_EQ(before->transform().Find("Label")->gameObject().GetComponents<Label>()[1]->text, "second");
  for (GameObject* go : {after, again}) {
    Sign* s = go->GetComponent<Sign>();
    EXPECT_EQ(s->kind, 7);
    EXPECT_FALSE(s->playClip);
    EXPECT_EQ(s->kindAtAwake, 7) << "settings are in place before Awake";
    auto labels = go->transform().Find("Label")->gameObject().GetComponents<Label>();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->text, "default") << "components match by type and index";
    EXPECT_EQ(labels[1]->text, "changed");
    EXPECT_EQ(go->layer, 5);
  }
  // Sums up to one run for the prototype plus one each for before, after and again.
  EXPECT_EQ(builds, 4) << "one prototype, then one fresh tree per instance";
  EXPECT_NE(after->GetComponent<Sign>(), protoSign);
}

// Two levels of settings, run-time state beside them, and a derived cache.
struct GaugeSettings {
  float max = 1;
  std::string unit = "s";
};
class Gauge : public WithSettings<Component, GaugeSettings> {
public:
  // Lives in the component and not in GaugeSettings, which is what keeps it out of the copy. A new
  // field's place decides whether instances inherit it.
  float shown = 0;  // run-time: what the gauge shows now
};
struct ColouredGaugeSettings {
  Color fill = Color::White();
  std::vector<int> marks;
  // The struct is copied whole: this field was added with no copy code
  // anywhere, and instances get it all the same.
  int addedLater = 0;
};
// Stacks a second settings struct on a component that already has one. Copying has to cover both
// levels, or max and unit would fall back to their defaults.
class ColouredGauge : public WithSettings<Gauge, ColouredGaugeSettings> {
public:
  int copies = 0;         // how often OnSettingsCopied ran
  float maxSeen = -1;     // `max` as OnSettingsCopied saw it
  // Not copied either: the builder runs for each instance and sets the handle to the bar it has
  // just made there.
  Handle<Transform> bar;  // wiring into its own tree, made by the builder

protected:
  // The place for deriving values from settings. It notes max, which belongs to the base level, to
  // show that the hook does not run between the two copies.
  void OnSettingsCopied() override {
    ++copies;
    maxSeen = max;
  }
};

TEST_F(TemplateTest, EverySettingIsCopiedWholeAndRunTimeStateIsNot) {
  AddTemplate("Gauge", [](GameObject& root) {
    auto* g = root.AddComponent<ColouredGauge>();
    g->bar = &GameObject::Create("Bar", &root.transform())->transform();
  });
  auto t = Resources::Load<Template>("Gauge");
  auto* proto = t->GetComponent<ColouredGauge>();
  proto->max = 30;
  proto->unit = "min";
  proto->fill = Color(1, 0, 0, 0.5f);
  proto->marks = {10, 20};
  proto->addedLater = 9;
  // Differs from the default 0 on purpose, so that a copy of run-time state would be seen.
  proto->shown = 12;

  ColouredGauge* g = Instantiate(*t)->GetComponent<ColouredGauge>();
  EXPECT_EQ(g->max, 30) << "the base class's settings come along";
  EXPECT_EQ(g->unit, "min");
  EXPECT_EQ(g->fill, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(g->marks, (std::vector<int>{10, 20}));
  EXPECT_EQ(g->addedLater, 9);
  EXPECT_EQ(g->shown, 0) << "run-time state is not a setting";
  ASSERT_NE(g->bar.get(), nullptr);
  // Walks from the bar to its parent and on to that parent's object, which must be the one that
  // carries this very gauge.
  EXPECT_EQ(&g->bar->gameObject().transform().parent()->gameObject(), &g->gameObject())
      << "wiring points into the instance's own tree, not the prototype's";
  EXPECT_EQ(g->copies, 1);
  EXPECT_EQ(g->maxSeen, 30) << "OnSettingsCopied runs once, after every level is copied";

  // A live instance is a source too.
  g->max = 45;
  g->shown = 3;
  // The copy is taken from the instance as it is now: max is the changed 45, addedLater is the 9
  // it got from the prototype, and shown starts again at 0 rather than 3.
  ColouredGauge* clone = Instantiate(&g->gameObject())->GetComponent<ColouredGauge>();
  EXPECT_EQ(clone->max, 45);
  EXPECT_EQ(clone->addedLater, 9);
  EXPECT_EQ(clone->shown, 0);
}

// The caller gets back an object that has run Awake and OnEnable but not Start, so it can still
// adjust the object before Start runs.
TEST_F(TemplateTest, InstantiateRunsAwakeInsideAndStartNextFrame) {
  auto t = SignTemplate();
  GameObject* go = Instantiate(*t);
  EXPECT_EQ(go->name(), "Sign(Clone)");
  EXPECT_EQ(go->scene(), world().activeScene());
  EXPECT_EQ(calls.Joined(), "Sign(Clone).Awake Sign(Clone).OnEnable");
  Frame();
  EXPECT_EQ(calls.Joined(), "Sign(Clone).Awake Sign(Clone).OnEnable Sign(Clone).Start");
  EXPECT_EQ(FindObjectOfType<Sign>(), go->GetComponent<Sign>());

  // Under an inactive parent nothing wakes until it is activated.
  calls.Clear();
  GameObject* off = GameObject::Create("off");
  // Must come before Instantiate, since under an active parent the copy would wake inside that
  // call.
  off->SetActive(false);
  GameObject* sleeping = Instantiate(*t, &off->transform());
  EXPECT_EQ(calls.Joined(), "");
  EXPECT_FALSE(sleeping->GetComponent<Sign>()->awoken());
  off->SetActive(true);
  // SetActive itself runs both callbacks; no frame has passed in between.
  EXPECT_EQ(calls.Joined(), "Sign(Clone).Awake Sign(Clone).OnEnable");
}

TEST_F(TemplateTest, InactiveTemplateGivesInactiveInstances) {
  auto t = SignTemplate();
  // Changes the prototype's own active flag, which instances take over. Placement still happens in
  // the call, so the later Awake sees (1, 1, 0).
  t->root()->SetActive(false);  // the game's "instantiate, then activate it"
  GameObject* go = Instantiate(*t, Vec3{1, 1, 0}, Quat{});
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(calls.Joined(), "");
  go->SetActive(true);
  EXPECT_EQ(calls.Joined(), "Sign(Clone).Awake Sign(Clone).OnEnable");
  EXPECT_TRUE(Near(go->GetComponent<Sign>()->positionAtAwake, {1, 1, 0}));
}

TEST_F(TemplateTest, PlacementOverloads) {
  auto t = SignTemplate();
  GameObject* parent = GameObject::Create("parent");
  // Each part of this transform changes the result, so a part left out shows up in the
  // local-values row: without the scale it would give (10, 0.5, 0), without the rotation (11, 0,
  // 0), instead of (10, 1, 0).
  parent->transform().set_position({10, 0, 0});
  parent->transform().set_localEulerAngles({0, 0, 90});
  parent->transform().set_localScale({2, 2, 1});
  Transform* p = &parent->transform();

  struct Row {
    const char* name;
    // A function and not a finished object, so that each instance is made inside the loop, under
    // the trace with its row's name.
    std::function<GameObject*()> make;
    Transform* expectParent;
    Vec3 expectWorld;
  };
  const Row rows[] =
      {
          {"no parent: the template's own position", [&] { return Instantiate(*t); }, nullptr, {0.5f, 0, 0}},
          // Local (0.5, 0) under a parent rotated 90 degrees and scaled 2: one unit up.
          {"parent, local values", [&] { return Instantiate(*t, p); }, p, {10, 1, 0}},
          {"parent, world values kept", [&] { return Instantiate(*t, p, true); }, p, {0.5f, 0, 0}},
          {"world pose under parent",
           [&] {
    return Instantiate(*t, Vec3{3, 4, 0}, Quat::EulerZ(30), p);
           },
           p,
           {3, 4, 0}},
          {"world pose, no parent",
           [&] {
    return Instantiate(*t, Vec3{-2, 1, 0}, Quat{});
           },
           nullptr,
           {-2, 1, 0}},
            };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameObject* go = row.make();
    EXPECT_EQ(go->transform().parent(), row.expectParent);
    EXPECT_TRUE(Near(go->transform().position(), row.expectWorld))
        << go->transform().position().x << "," << go->transform().position().y;
    EXPECT_TRUE(Near(go->GetComponent<Sign>()->positionAtAwake, row.expectWorld)) << "placed before Awake";
    EXPECT_EQ(go->scene(), world().activeScene());
  }
  GameObject* ws = Instantiate(*t, p, true);
  // The parent's scale is 2 on x and y, so keeping the world size means a local scale of 0.5 on
  // those axes.
  EXPECT_TRUE(Near(ws->transform().lossyScale(), {1, 1, 1})) << "world space keeps the world scale";
  GameObject* posed = Instantiate(*t, Vec3{3, 4, 0}, Quat::EulerZ(30), p);
  // The angle given is a world angle: under a parent turned by 90 degrees the copy's local angle
  // has to be -60 to arrive at 30.
  EXPECT_NEAR(posed->transform().eulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(TemplateTest, InstantiatingALiveInstanceCopiesItsSettings) {
  auto t = SignTemplate();
  GameObject* first = Instantiate(*t);
  first->GetComponent<Sign>()->kind = 3;
  first->transform().Find("Label")->gameObject().GetComponent<Label>()->text = "live";
  first->transform().set_position({2, 2, 0});

  GameObject* clone = Instantiate(first);
  // The suffix is added to the source's current name, so copies of copies collect one per
  // generation.
  EXPECT_EQ(clone->name(), "Sign(Clone)(Clone)");
  EXPECT_EQ(clone->GetComponent<Sign>()->kind, 3);
  EXPECT_EQ(clone->transform().Find("Label")->gameObject().GetComponent<Label>()->text, "live");
  EXPECT_TRUE(Near(clone->transform().position(), {2, 2, 0}));
  // A clone still knows its template's path, as the prototype does.
  EXPECT_EQ(Templates::PathOf(clone), "Sign");
  EXPECT_EQ(t->GetComponent<Sign>()->kind, 0) << "the prototype is not touched";

  // The component form returns the copy's matching component.
  Sign* s = Instantiate(first->GetComponent<Sign>());
  ASSERT_NE(s, nullptr);
  EXPECT_NE(s, first->GetComponent<Sign>());
  EXPECT_EQ(s->kind, 3);
  // Copying by way of a prototype's component gives a live object that wakes, while the prototype
  // itself stays asleep.
  Sign* fromProto = Instantiate(t->GetComponent<Sign>(), Vec3{}, Quat{});
  EXPECT_TRUE(fromProto->awoken());
  EXPECT_FALSE(t->GetComponent<Sign>()->awoken());
}

// Only a whole tree that came from a template can be copied. A hand-made object, a null pointer
// and a component on a template's child each give ArgumentError, whereas an unknown path is a
// ResourceError.
TEST_F(TemplateTest, MisuseIsRefusedWithClearErrors) {
  GameObject* plain = GameObject::Create("hand made");
  EXPECT_THROW(Instantiate(plain), ArgumentError);
  EXPECT_THROW(Instantiate(static_cast<GameObject*>(nullptr)), ArgumentError);
  auto t = SignTemplate();
  Label* childLabel = t->root()->transform().Find("Label")->gameObject().GetComponent<Label>();
  EXPECT_THROW(Instantiate(childLabel), ArgumentError) << "only a template root can be copied";

  try {
    Resources::Load<Template>("PopupResources/Prefabs/Nothing");
    FAIL();
  } catch (const ResourceError& e) {
    EXPECT_EQ(e.path(), "PopupResources/Prefabs/Nothing");
  }
  // LoadOrNull is the form for optional content: the same unknown path gives null instead of an
  // exception.
  EXPECT_EQ(Resources::LoadOrNull<Template>("PopupResources/Prefabs/Nothing"), nullptr);
  EXPECT_THROW(Templates::Register("../x", [](GameObject&) {}), ArgumentError);
}

TEST_F(TemplateTest, BrokenBuilderLeavesNothingBehindAndCanBeRetried) {
  // Captured by reference, so the test can break and mend the builder without registering it
  // again.
  bool fail = true;
  AddTemplate("Flaky", [&](GameObject& root) {
    // Made before the throw, so there is a half-built tree to remove.
    GameObject::Create("part", &root.transform())->AddComponent<Label>();
    if (fail) throw ResourceError("Art/missing", "no sprite");
  });
  SignTemplate()->root();  // the holding shelf exists from the first prototype on
  Resources::Clear();
  size_t live = world().liveObjectCount();
  EXPECT_THROW(Resources::Load<Template>("Flaky"), ResourceError);
  EXPECT_FALSE(Templates::HasPrototype("Flaky"));
  EXPECT_EQ(world().liveObjectCount(), live) << "the half-built prototype was removed";
  EXPECT_EQ(Resources::cachedCount(), 0u) << "a failed load is not cached";
  fail = false;
  auto t = Resources::Load<Template>("Flaky");
  EXPECT_NE(t->root()->transform().Find("part"), nullptr);
  // A failing instance build also cleans up.
  fail = true;
  // Counted anew, because the prototype that was built successfully now adds its own objects to
  // the total.
  live = world().liveObjectCount();
  EXPECT_THROW(Instantiate(*t), ResourceError);
  EXPECT_EQ(world().liveObjectCount(), live);
}

TEST_F(TemplateTest, TemplateThatInstantiatesItselfIsRefusedNotRecursed) {
  // The inner Load asks for the very template whose prototype is being built. The refusal is
  // thrown inside the builder and comes out of the outer Load, with no prototype left behind.
  AddTemplate("Loop", [](GameObject& root) { Instantiate(*Resources::Load<Template>("Loop"), &root.transform()); });
  EXPECT_THROW(Resources::Load<Template>("Loop"), ArgumentError);
  EXPECT_FALSE(Templates::HasPrototype("Loop"));
}

TEST_F(TemplateTest, NestedTemplatesCarryTheOuterPrototypesSettings) {
  AddTemplate("Popup", [](GameObject& root) {
    root.AddComponent<Label>()->text = "popup";
    // Gives the nested part a fixed name to be found by; without it the name would be
    // "Sign(Clone)".
    Instantiate(*Resources::Load<Template>("Sign"), &root.transform())->set_name("Button");
  });
  // The inner template's own prototype settings apply inside the outer one...
  Resources::Load<Template>("Sign")->GetComponent<Sign>()->kind = 1;
  auto popup = Resources::Load<Template>("Popup");
  GameObject* innerProto = &popup->root()->transform().Find("Button")->gameObject();
  EXPECT_EQ(innerProto->GetComponent<Sign>()->kind, 1);
  EXPECT_FALSE(innerProto->GetComponent<Sign>()->awoken()) << "nested parts of a prototype never wake";
  EXPECT_EQ(calls.Joined(), "");
  // ...and settings changed inside the outer prototype win for its instances.
  innerProto->GetComponent<Sign>()->kind = 9;
  GameObject* go = Instantiate(*popup);
  Sign* inner = go->transform().Find("Button")->gameObject().GetComponent<Sign>();
  // The value passes through two copies: the builder's nested Instantiate brings 1 from the "Sign"
  // prototype, then the outer prototype's 9 replaces it, all before Awake.
  EXPECT_EQ(inner->kind, 9);
  EXPECT_EQ(inner->kindAtAwake, 9);
  // The log says "Button", although the renaming follows the nested Instantiate call. Waking is
  // thus put off until the outer tree is finished, and it happens once.
  EXPECT_EQ(calls.Joined(), "Button.Awake Button.OnEnable");
}

TEST_F(TemplateTest, ReregisteringDropsTheOldPrototype) {
  auto t = SignTemplate();
  t->GetComponent<Sign>()->kind = 4;
  // Calls Register directly because the path is already on the fixture's list for cleanup.
  Templates::Register("Sign", [](GameObject& root) { root.AddComponent<Label>()->text = "new shape"; });
  EXPECT_FALSE(Templates::HasPrototype("Sign"));
  // The Template obtained earlier stays usable and follows the new builder. The kind written above
  // went away with the old prototype.
  GameObject* go = Instantiate(*t);
  EXPECT_EQ(go->GetComponent<Sign>(), nullptr);
  EXPECT_EQ(go->GetComponent<Label>()->text, "new shape");
}

TEST_F(TemplateTest, PrototypesAreDestroyedWithTheWorldWithoutCallbacks) {
  // Prototypes never woke, so their teardown calls nothing; a fresh world builds anew.
  SignTemplate()->root();
  ManualClock c2{1.0 / 30.0};
  {
    Engine second(c2);
    // Prototypes belong to a world, and creating the second engine made its world the current one.
    // The registration is shared, so the builder can run again there.
    EXPECT_FALSE(Templates::HasPrototype("Sign"));
    GameObject* proto = Templates::Prototype("Sign");
    EXPECT_EQ(proto->scene(), second.world().holdingScene());
  }
  EXPECT_EQ(calls.Joined(), "");
  // The second world is gone by now, so the first has to be made current again before its
  // prototype can be looked up.
  world().MakeCurrent();
  EXPECT_TRUE(Templates::HasPrototype("Sign"));
}

}  // namespace

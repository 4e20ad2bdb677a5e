/*
 * Drives scene loads one frame at a time and checks what a game sees between the request and the
 * switch. Scenes are registered with a builder and optional preloads, a load is requested, and
 * Frame() moves it on through preloading, teardown of the old scene, build of the new one and the
 * notices. The fixture collects unloaded and loaded notices in one list, while Probe components
 * write their callbacks to the shared call log, so the order across both scenes can be compared as
 * text. The last test makes its own engine, to look at the static state after that engine is gone.
 */
#include "scenes_fixture.h"

using namespace eng;
using namespace scene_test;

namespace {

// Holds a resource the way a sprite renderer holds its sprite.
class BlobUser : public Component {
public:
  // This shared ownership is what marks the blob as in use: UnloadUnused leaves it cached for as
  // long as the component lives.
  std::shared_ptr<Blob> blob;
};

// Subscribes to both scene events in the constructor, after the base fixture has installed scene
// loading, so that even the departure of the startup scene "Init" is recorded.
class LoadTest : public ScenesTest {
protected:
  // Both events write to this one list, because two lists could not show that the old scene's
  // notice comes before the new one's.
  std::vector<std::string> notices;

  LoadTest() {
    SceneManager::sceneUnloaded.Add([this](const std::string& n) { notices.push_back("unloaded " + n); });
    SceneManager::sceneLoaded.Add([this](const std::string& n) { notices.push_back("loaded " + n); });
  }

  // A scene with one root object named after it, carrying a Probe.
  void AddProbeScene(const std::string& name) {
    // The name is captured by value because the builder runs in a later frame, when the caller's
    // string may be gone.
    AddScene(name,
             SceneDefinition([this, name] { GameObject::Create(name + " root")->AddComponent<Probe>(&calls, name); }));
  }
  // The separator depends on whether anything has been written yet, so one entry gives "loaded A"
  // and two give "unloaded Init, loaded A", with no comma at either end.
  std::string Notices() const {
    std::string out;
    for (auto& n : notices) out += (out.empty() ? "" : ", ") + n;
    return out;
  }
};

// Follows one asynchronous load through its three stages: preloading, held, and switched. While it
// is held, the old scene has to stay fully alive; after the release, everything left must happen
// within a single frame.
TEST_F(LoadTest, HeldLoadWaitsAtNinetyPercentThenSwitches) {
  WriteAsset("Art/a.blob", "a");
  WriteAsset("Art/b.blob", "b");
  AddProbeScene("Old");
  AddScene("New", SceneDefinition([this] { GameObject::Create("New root")->AddComponent<Probe>(&calls, "New"); })
                      .Preload<Blob>("Art/a")
                      .Preload<Blob>("Art/b"));
  // A budget of one spreads the two preloads over two frames, which makes the halfway progress
  // visible. The value is static, and the fixture's destructor sets it back to 4.
  SceneManager::SetPreloadsPerFrame(1);

  ASSERT_TRUE(SceneManager::LoadScene("Old"));
  Frame();
  ASSERT_EQ(SceneManager::activeSceneName(), "Old");
  // A handle is needed because the object dies during the test: it then turns false, where a raw
  // pointer would dangle.
  Handle<GameObject> oldRoot(world().Find("Old root"));
  ASSERT_TRUE(oldRoot);
  // Drops the entries left by loading "Old", so the comparisons below cover the second load only.
  calls.Clear();
  notices.clear();

  auto op = SceneManager::LoadSceneAsync("New");
  // Has to be set before the frames run, or the load would switch as soon as its preloads were
  // finished.
  op->set_allowSceneActivation(false);
  std::vector<std::string> order;
  op->completed.Add([&](SceneLoadOperation& o) { order.push_back("completed " + o.sceneName()); });
  SceneManager::sceneLoaded.Add([&](const std::string& n) { order.push_back("loaded " + n); });
  EXPECT_EQ(op->progress(), 0.0f);

  // One preload per frame: halfway, then held.
  Frame();
  // Preloading fills the range up to 0.9, so one of two preloads gives 0.9 * 1/2 = 0.45. The rest
  // is reached only by the switch.
  EXPECT_FLOAT_EQ(op->progress(), 0.45f);
  // The first of these frames loads the second blob; the other nine must change nothing.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::activeSceneName(), "Old");
  EXPECT_TRUE(oldRoot);
  EXPECT_EQ(BlobLoads(), 2);
  // Probe does not log its updates here, so an empty log after eleven frames means that neither
  // teardown nor build has begun.
  EXPECT_EQ(calls.Joined(), "");
  EXPECT_TRUE(notices.empty());

  op->set_allowSceneActivation(true);
  Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_FALSE(oldRoot) << "a handle to an unloaded object resolves to none";
  EXPECT_EQ(SceneManager::activeSceneName(), "New");
  EXPECT_EQ(world().activeScene()->name(), "New");
  EXPECT_EQ(world().Find("New root")->scene(), world().activeScene());
  EXPECT_EQ(Notices(), "unloaded Old, loaded New");
  // The global notice comes before the operation's own completed event, so a completed handler can
  // count on the sceneLoaded handlers having run.
  EXPECT_EQ(order, (std::vector<std::string>{"loaded New", "completed New"}));
  // Old torn down before the new scene was built; the new one starts in the same frame's start phase.
  EXPECT_EQ(calls.Joined(), "Old.OnDisable Old.OnDestroy New.Awake New.OnEnable New.Start");
  EXPECT_FALSE(SceneManager::isLoading());
  // Only the new scene is left (no placeholder, no old one).
  ASSERT_EQ(world().loadedScenes().size(), 1u);
}

// The engine begins with an active scene called "Init". Objects made before any load belong to it
// and go with it, like those of any other replaced scene.
TEST_F(LoadTest, FirstLoadReplacesTheStartupScene) {
  AddProbeScene("Title");
  GameObject* early = GameObject::Create("made before any load");
  Handle<GameObject> h(early);
  SceneManager::LoadScene("Title");
  EXPECT_EQ(SceneManager::activeSceneName(), "Init") << "a direct load waits for the next frame";
  EXPECT_TRUE(h);
  Frame();
  EXPECT_FALSE(h);
  EXPECT_EQ(Notices(), "unloaded Init, loaded Title");
  EXPECT_EQ(SceneManager::activeSceneName(), "Title");
}

// A refused asynchronous request still returns an operation, one that is already done and failed
// with progress 0. Code waiting on isDone therefore ends at once instead of hanging, but has to
// check failed() too.
TEST_F(LoadTest, SecondLoadWhileOneRunsIsRefusedAndLogged) {
  AddProbeScene("Lobby");
  AddProbeScene("Whale");
  auto first = SceneManager::LoadSceneAsync("Lobby");
  first->set_allowSceneActivation(false);
  Frame();

  auto second = SceneManager::LoadSceneAsync("Whale");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->failed());
  EXPECT_TRUE(second->isDone());
  EXPECT_EQ(second->progress(), 0.0f);
  // Counted before the direct LoadScene below, which is refused as well.
  EXPECT_EQ(logs.Count(LogLevel::Warning, "\"Whale\""), 1) << logs.Dump();
  EXPECT_TRUE(logs.Contains("\"Lobby\" is still loading")) << logs.Dump();
  EXPECT_FALSE(SceneManager::LoadScene("Whale"));
  EXPECT_EQ(SceneManager::currentLoad(), first) << "refusals do not replace or stack on the running load";

  first->set_allowSceneActivation(true);
  // The switch itself needs one frame; the extra two give a wrongly queued "Whale" load the time
  // to show up in the notices.
  Frames(3);
  EXPECT_EQ(Notices(), "unloaded Init, loaded Lobby") << "the refused loads never ran";
  EXPECT_EQ(SceneManager::activeSceneName(), "Lobby");

  // Once the first is in, the next is accepted.
  auto third = SceneManager::LoadSceneAsync("Whale");
  EXPECT_FALSE(third->failed());
  Frame();
  EXPECT_EQ(SceneManager::activeSceneName(), "Whale");
}

// Only the root is passed to DontDestroyOnLoad, and its child has to survive with it. Two loads
// are run, so the object must outlive more than one switch.
TEST_F(LoadTest, PersistentObjectsSurviveLoads) {
  AddProbeScene("A");
  AddProbeScene("B");
  SceneManager::LoadScene("A");
  Frame();
  GameObject* keeper = GameObject::Create("SoundManager");
  keeper->AddComponent<Probe>(&calls, "keeper");
  GameObject* child = GameObject::Create("child", &keeper->transform());
  DontDestroyOnLoad(keeper);
  Handle<GameObject> hk(keeper), hc(child), hroot(world().Find("A root"));
  // Lets the keeper get its Start now; otherwise that callback would land in the log after the
  // Clear and spoil the comparison.
  Frame();
  calls.Clear();

  SceneManager::LoadScene("B");
  Frame();
  SceneManager::LoadScene("A");
  Frame();
  EXPECT_TRUE(hk);
  EXPECT_TRUE(hc);
  EXPECT_FALSE(hroot);
  EXPECT_EQ(hk->scene(), world().persistentScene());
  EXPECT_EQ(calls.Joined(),
            "A.OnDisable A.OnDestroy B.Awake B.OnEnable B.Start B.OnDisable B.OnDestroy "
            "A.Awake A.OnEnable A.Start")
      << "the persistent object got no callbacks";
  // Updates are counted apart from the call log, which shows that the keeper was being run and not
  // merely kept in memory.
  EXPECT_GT(hk->GetComponent<Probe>()->updates, 0);
}

TEST_F(LoadTest, DirectLoadFromUpdateLeavesTheCallerAliveForItsCall) {
  struct Loader : Component {
    // Serves as the result and as the guard: once it is true, later updates do not ask for the
    // load again.
    bool after = false;
    void Update() override {
      if (after) return;
      SceneManager::LoadScene("Next");
      after = gameObject().activeInHierarchy();  // still here: the switch waits for the next frame
    }
  };
  AddProbeScene("Next");
  Handle<Loader> loader(GameObject::Create("loader")->AddComponent<Loader>());
  Frame();  // Start, then Update asks for the load
  ASSERT_TRUE(loader);
  EXPECT_TRUE(loader->after);
  EXPECT_TRUE(SceneManager::isLoading());
  Frame();  // Posts phase switches in
  EXPECT_FALSE(loader);
  EXPECT_EQ(SceneManager::activeSceneName(), "Next");
}

// The per-frame budget does not apply to a direct load. With a budget of 1, six preloads could not
// fit in one frame if it did.
TEST_F(LoadTest, DirectLoadPreloadsEverythingInOneFrame) {
  for (int i = 0; i < 6; ++i) WriteAsset("Art/p" + std::to_string(i) + ".blob", "x");
  SceneDefinition def([] {});
  for (int i = 0; i < 6; ++i) def.Preload<Blob>("Art/p" + std::to_string(i));
  AddScene("Big", def);
  SceneManager::SetPreloadsPerFrame(1);
  SceneManager::LoadScene("Big");
  Frame();
  EXPECT_EQ(BlobLoads(), 6);
  EXPECT_EQ(SceneManager::activeSceneName(), "Big");
}

// A wrong name throws at the request itself, unlike a request made during another load, which
// comes back as a failed operation.
TEST_F(LoadTest, UnknownSceneThrowsMissingKeyError) {
  try {
    SceneManager::LoadSceneAsync("Atlantis");
    FAIL() << "expected MissingKeyError";
  } catch (const MissingKeyError& e) {
    EXPECT_EQ(e.key(), "Atlantis");
    EXPECT_NE(std::string(e.what()).find("scene"), std::string::npos);
  }
  EXPECT_THROW(SceneManager::LoadScene("Atlantis"), MissingKeyError);
  EXPECT_FALSE(SceneManager::isLoading()) << "a failed request leaves no load behind";
}

// Neither failure stops the switch. What the builder made before it threw stays in the scene, and
// the unloaded and loaded notices are sent as usual, so "done" does not mean that the scene is
// complete.
TEST_F(LoadTest, BrokenBuilderOrPreloadIsLoggedAndTheLoadCompletes) {
  AddScene("Broken", SceneDefinition([] {
                       GameObject::Create("made before the throw");
                       throw std::runtime_error("builder bug");
                     }).Preload<Blob>("Art/missing"));
  auto op = SceneManager::LoadSceneAsync("Broken");
  Frames(2);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::activeSceneName(), "Broken");
  EXPECT_NE(world().Find("made before the throw"), nullptr);
  EXPECT_TRUE(logs.Contains("exception in preloading \"Art/missing\" for scene \"Broken\": ")) << logs.Dump();
  EXPECT_TRUE(logs.Contains("exception in scene builder \"Broken\": builder bug")) << logs.Dump();
  EXPECT_EQ(Notices(), "unloaded Init, loaded Broken");
}

TEST_F(LoadTest, PreloadsAreHeldUntilTheBuildThenOnlyWhatTheSceneUsesStays) {
  WriteAsset("Art/used.blob", "u");
  WriteAsset("Art/unused.blob", "n");
  AddScene("S", SceneDefinition([] {
                  GameObject::Create("user")->AddComponent<BlobUser>()->blob = Resources::Load<Blob>("Art/used");
                })
                    .Preload<Blob>("Art/used")
                    .Preload<Blob>("Art/unused"));
  // What the game does on every scene-loaded notice.
  size_t released = 0;
  // By the time this handler runs, the load has let go of its preloads. Two blobs are cached:
  // BlobUser holds "used", nothing holds "unused", so one is released and one remains.
  SceneManager::sceneLoaded.Add([&](const std::string&) { released = Resources::UnloadUnused(); });
  auto op = SceneManager::LoadSceneAsync("S");
  op->set_allowSceneActivation(false);
  // With the default budget of 4, both blobs are in after the first frame, and from then on only
  // the pending load keeps them alive.
  Frames(2);
  EXPECT_EQ(Resources::UnloadUnused(), 0u) << "a held load keeps its preloads";
  op->set_allowSceneActivation(true);
  Frame();
  EXPECT_EQ(released, 1u);
  EXPECT_EQ(Resources::cachedCount(), 1u);
  EXPECT_EQ(BlobLoads(), 2) << "the builder's Load was a cache hit";
}

TEST_F(LoadTest, NextLoadMayBeAskedFromTheNewSceneOrItsNotice) {
  // A boot scene that moves straight on, and a loaded handler that chains.
  AddScene("Boot", SceneDefinition([] { SceneManager::LoadScene("Title"); }));
  AddProbeScene("Title");
  AddProbeScene("Lobby");
  // The name check ends the chain: without it, the notice for "Lobby" would ask for "Lobby" again.
  SceneManager::sceneLoaded.Add([](const std::string& n) {
    if (n == "Title") SceneManager::LoadSceneAsync("Lobby");
  });
  SceneManager::LoadScene("Boot");
  // Each link takes one frame: the first builds "Boot", whose builder asks for "Title"; the second
  // brings in "Title", whose notice asks for "Lobby"; the third brings in "Lobby". A request from
  // a builder or a loaded handler is thus accepted, although the current switch is just finishing.
  Frames(3);
  EXPECT_EQ(Notices(), "unloaded Init, loaded Boot, unloaded Boot, loaded Title, unloaded Title, loaded Lobby");
  EXPECT_EQ(logs.Count(LogLevel::Warning), 0) << logs.Dump();
}

// Teardown of "A" happens inside the load of "B", so a request made from OnDestroy meets a load
// that is still running and gets the same refusal as any second load.
TEST_F(LoadTest, LoadRequestedFromTeardownIsRefused) {
  struct LoadsOnDestroy : Component {
    void OnDestroy() override { SceneManager::LoadScene("B"); }
  };
  AddScene("A", SceneDefinition([] { GameObject::Create("x")->AddComponent<LoadsOnDestroy>(); }));
  AddProbeScene("B");
  SceneManager::LoadScene("A");
  Frame();
  SceneManager::LoadScene("B");
  Frame();
  EXPECT_EQ(SceneManager::activeSceneName(), "B");
  EXPECT_EQ(logs.Count(LogLevel::Warning, "refused"), 1) << logs.Dump();
  // Two spare frames, so that a request that had been stored instead of refused would have run by
  // now.
  Frames(2);
  EXPECT_EQ(Notices(), "unloaded Init, loaded A, unloaded A, loaded B") << "no second load of B";
}

}  // namespace

// Outside the fixture: an engine's shutdown ends its notice handlers and its cache.
TEST(SceneShutdown, EngineShutdownDropsHandlersPendingLoadAndCache) {
  // There is no ScenesTest base here to set things up and undo them, so the loader, asset root and
  // scene are registered by hand and the last two are undone at the end.
  testing_support::LogCapture logs;
  testing_support::TempDir dir;
  std::ofstream(dir / "x.blob") << "x";
  RegisterBlobLoader();
  Resources::set_assetRoot(dir.path());
  SceneManager::Register("Shutdown test scene", [] {});
  {
    // The inner scope ends the engine before the checks. What they look at is static and would
    // otherwise outlive it.
    ManualClock clock{1.0 / 30.0};
    Engine engine(clock);
    InstallScenes(engine);
    SceneManager::sceneLoaded.Add([](const std::string&) {});
    auto held = Resources::Load<Blob>("x");
    EXPECT_EQ(Resources::cachedCount(), 1u);
    // The returned operation is dropped at once, yet the load stays pending and held, so shutdown
    // has something unfinished to clear.
    SceneManager::LoadSceneAsync("Shutdown test scene")->set_allowSceneActivation(false);
    EXPECT_TRUE(SceneManager::isLoading());
  }
  EXPECT_EQ(SceneManager::sceneLoaded.Count(), 0u);
  EXPECT_FALSE(SceneManager::isLoading());
  EXPECT_EQ(Resources::cachedCount(), 0u);
  // The scene is still registered at this point, so the error cannot come from an unknown name.
  // That is why Unregister has to follow this check.
  EXPECT_THROW(SceneManager::LoadScene("Shutdown test scene"), Error) << "no engine has scenes installed";
  SceneManager::Unregister("Shutdown test scene");
  Resources::set_assetRoot({});
}

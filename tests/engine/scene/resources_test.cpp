/*
 * Exercises the path-based resource cache with small files and templates made by the tests
 * themselves. Load returns a shared pointer that the cache holds too: the first request runs the
 * loader registered for the type, and later ones get the same object until UnloadUnused drops what
 * nothing else holds. Paths are relative to the asset root, carry no extension, and are checked
 * before a loader runs. BlobLoads() shows whether a request was answered from the cache or by
 * loading again.
 */
#include "scenes_fixture.h"

using namespace eng;
using namespace scene_test;

namespace {

// A resource that holds another, like a clip holding its sprites.
struct Holder {
  std::shared_ptr<Blob> inner;
};

// Two extensions in order of preference, like audio (.ogg, then .wav).
struct Sound {
  std::string file;
};

class ResourcesTest : public ScenesTest {
protected:
  ResourcesTest() {
    // The file's first line is the path of a blob, loaded through Resources in turn, so a loader
    // may call Load from within itself and the inner blob lands in the same cache.
    Resources::RegisterLoader<Holder>({".holder"}, [](const std::string& full, const std::string&) {
      std::ifstream in(full + ".holder");
      std::string inner;
      std::getline(in, inner);
      return std::make_shared<Holder>(Holder{Resources::Load<Blob>(inner)});
    });
    Resources::RegisterLoader<Sound>({".ogg", ".wav"}, [](const std::string& full, const std::string&) {
      std::error_code ec;
      // The loader gets the path without an extension and has to pick the file itself, in the same
      // order as the list above: .ogg if it is there, otherwise .wav.
      std::string f = std::filesystem::exists(full + ".ogg", ec) ? full + ".ogg" : full + ".wav";
      return std::make_shared<Sound>(Sound{f.substr(f.rfind('.'))});
    });
  }
};

TEST_F(ResourcesTest, LoadIsCachedForTheRun) {
  WriteAsset("Art/Animals/Whale/body.blob", "whale");
  auto a = Resources::Load<Blob>("Art/Animals/Whale/body");
  auto b = Resources::Load<Blob>("Art/Animals/Whale/body");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->text, "whale");
  EXPECT_EQ(a->path, "Art/Animals/Whale/body");
  EXPECT_EQ(BlobLoads(), 1);
  a.reset();
  b.reset();
  // Nobody holds it, but it stays until UnloadUnused.
  EXPECT_EQ(Resources::Load<Blob>("Art/Animals/Whale/body")->text, "whale");
  EXPECT_EQ(BlobLoads(), 1);
}

TEST_F(ResourcesTest, UnloadUnusedReleasesOnlyWhatNothingHolds) {
  WriteAsset("a.blob", "a");
  WriteAsset("b.blob", "b");
  WriteAsset("c.blob", "c");
  WriteAsset("clip.holder", "c");
  auto held = Resources::Load<Blob>("a");
  Resources::Load<Blob>("b");
  Resources::Load<Holder>("clip");  // holds "c"
  EXPECT_EQ(Resources::cachedCount(), 4u);
  // Once b and clip are gone, nothing but the cache holds c, which clip had kept alive, so it has
  // to go in the same call: 3 of 4, with a kept by held.
  EXPECT_EQ(Resources::UnloadUnused(), 3u) << "b, the holder, then the blob it held";
  EXPECT_EQ(Resources::cachedCount(), 1u);
  EXPECT_EQ(Resources::Load<Blob>("a"), held);
  Resources::Load<Blob>("b");
  // One load each for a, b and c, and a second for b, make 4; the repeated request for a is
  // answered from the cache.
  EXPECT_EQ(BlobLoads(), 4) << "a released resource loads again";
}

TEST_F(ResourcesTest, MissingResourceNamesThePath) {
  try {
    Resources::Load<Blob>("Art/Nowhere/thing");
    FAIL() << "expected ResourceError";
  } catch (const ResourceError& e) {
    EXPECT_EQ(e.path(), "Art/Nowhere/thing");
    EXPECT_NE(std::string(e.what()).find("Art/Nowhere/thing"), std::string::npos);
  }
  EXPECT_EQ(Resources::LoadOrNull<Blob>("Art/Nowhere/thing"), nullptr);
  EXPECT_FALSE(Resources::Exists<Blob>("Art/Nowhere/thing"));
  // A miss is not cached: the file appearing later is found.
  WriteAsset("Art/Nowhere/thing.blob", "late");
  EXPECT_EQ(Resources::Load<Blob>("Art/Nowhere/thing")->text, "late");
}

TEST_F(ResourcesTest, PathsThatLeaveTheAssetRootAreRefused) {
  // A file just outside the root that a traversal would reach.
  Resources::set_assetRoot(assets.path() / "root");
  WriteAsset("outside.blob", "secret");
  WriteAsset("root/inside/x.blob", "x");
  // "inside/.." would still end inside the root and is refused too: what counts is a ".." between
  // slashes, not where the path ends up.
  const char* refused[] = {"..", "../outside", "inside/../../outside", "inside/..", "/etc/passwd", "inside\\x", ""};
  for (const char* p : refused) {
    SCOPED_TRACE(p);
    EXPECT_THROW(Resources::Load<Blob>(p), ResourceError);
    EXPECT_EQ(Resources::LoadOrNull<Blob>(p), nullptr);
    EXPECT_FALSE(Resources::Exists<Blob>(p));
  }
  EXPECT_EQ(BlobLoads(), 0) << "no refused path reached the loader";
  EXPECT_THROW(Resources::LoadAll<Blob>("../"), ResourceError);
  // The explicit length keeps the NUL inside the string. Cut off there, it would read "inside/x",
  // which names a file that does exist, and would load.
  EXPECT_THROW(Resources::Load<Blob>(std::string("inside/x\0.txt", 12)), ResourceError);
  // Dots inside a name are not a climb.
  WriteAsset("root/odd..name.blob", "ok");
  EXPECT_EQ(Resources::Load<Blob>("odd..name")->text, "ok");
  try {
    Resources::Load<Blob>("../outside");
  } catch (const ResourceError& e) {
    EXPECT_EQ(e.path(), "../outside");
    EXPECT_NE(std::string(e.what()).find("refused"), std::string::npos);
  }
}

TEST_F(ResourcesTest, LoadAllFindsEveryResourceOfTheTypeSorted) {
  WriteAsset("UI/Loading/f2.blob", "2");
  WriteAsset("UI/Loading/f0.blob", "0");
  WriteAsset("UI/Loading/more/f1.blob", "1");
  WriteAsset("UI/Loading/f0.png", "not a blob");
  WriteAsset("UI/Loading/broken.blob", "bad");
  WriteAsset("UI/Other/f9.blob", "9");
  auto all = Resources::LoadAll<Blob>("UI/Loading");
  std::vector<std::string> texts;
  for (auto& b : all) texts.push_back(b->path);
  // f2 was written first, so the order comes from sorting by path; f0.png does not have the blob
  // extension and UI/Other lies outside the folder.
  EXPECT_EQ(texts, (std::vector<std::string>{"UI/Loading/f0", "UI/Loading/f2", "UI/Loading/more/f1"}));
  EXPECT_TRUE(logs.Contains("UI/Loading/broken")) << "the broken file is logged and left out";
  EXPECT_EQ(all[0], Resources::Load<Blob>("UI/Loading/f0")) << "LoadAll fills the same cache";
  EXPECT_TRUE(Resources::LoadAll<Blob>("UI/Nothing").empty());
  EXPECT_EQ(Resources::LoadAll<Blob>("UI/Loading/").size(), 3u);
}

TEST_F(ResourcesTest, LoaderErrorsAndMissingLoadersAreReported) {
  WriteAsset("broken.blob", "bad");
  EXPECT_THROW(Resources::Load<Blob>("broken"), ResourceError);
  EXPECT_THROW(Resources::LoadOrNull<Blob>("broken"), ResourceError) << "an unreadable file is not a missing one";
  struct Unregistered {};
  EXPECT_THROW(Resources::Load<Unregistered>("x"), ArgumentError);
  EXPECT_FALSE(Resources::HasLoader<Unregistered>());
  EXPECT_TRUE(Resources::HasLoader<Template>());
}

TEST_F(ResourcesTest, ExtensionsInOrderOfPreference) {
  WriteAsset("Sound/UI/click.wav", "w");
  WriteAsset("Sound/UI/click.ogg", "o");
  WriteAsset("Sound/UI/pop.wav", "w");
  EXPECT_EQ(Resources::Load<Sound>("Sound/UI/click")->file, ".ogg");
  EXPECT_EQ(Resources::Load<Sound>("Sound/UI/pop")->file, ".wav");
  EXPECT_EQ(Resources::LoadAll<Sound>("Sound").size(), 2u) << "one resource per name, not per file";
  EXPECT_FALSE(Resources::Exists<Blob>("Sound/UI/click")) << "the type decides the extension";
}

TEST_F(ResourcesTest, TemplatesShareThePathApi) {
  AddTemplate("PopupResources/Prefabs/Advertisement", [](GameObject&) {});
  AddTemplate("PopupResources/Prefabs/Affiliate", [](GameObject&) {});
  // Begins with the same characters as the folder asked for below, but without a slash after them;
  // a plain prefix match would return three templates, not two.
  AddTemplate("PopupResources/PrefabsOld", [](GameObject&) {});
  AddTemplate("Loading", [](GameObject&) {});
  auto ad = Resources::Load<Template>("PopupResources/Prefabs/Advertisement");
  EXPECT_EQ(ad->root()->name(), "Advertisement");
  EXPECT_TRUE(Resources::Exists<Template>("Loading"));
  auto all = Resources::LoadAll<Template>("PopupResources/Prefabs");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], ad);
  EXPECT_EQ(all[1]->path(), "PopupResources/Prefabs/Affiliate");
}

TEST_F(ResourcesTest, AssetRootComesFromTheEnvironmentUntilSet) {
  // An empty path takes back the set root, so the environment variable counts again; when that is
  // unset, getenv returns null and the root is expected to be empty.
  Resources::set_assetRoot({});
  const char* env = std::getenv("NAUTILO_ASSETS");
  EXPECT_EQ(Resources::assetRoot(), std::filesystem::path(env ? env : ""));
  Resources::set_assetRoot(assets.path());
  EXPECT_EQ(Resources::assetRoot(), assets.path());
}

}  // namespace

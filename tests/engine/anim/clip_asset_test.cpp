// Clip loading: both authoring forms become the per-frame placements the
// player draws; bad content is named in errors and the game goes on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "anim_fixture.h"
#include "eng/scene/resources.h"
#include "support/light/temp_dir.h"

namespace {

using anim_test::ClipFromJson;
using eng::ClipPlacement;

// Clip JSON goes through the parser, and the tests compare the resulting per-frame placements,
// sequences, log entries and errors with values worked out by hand. Find returns the first
// placement of a named part in a frame, or null when that part is not shown, so callers use it for
// visibility as well as for values. The file-based tests write into a temporary asset root, while
// the baked-asset tests read the folder named by an environment variable and skip without it.
// Asset root and resource cache are static state, so whoever changes them puts them back.
const ClipPlacement* Find(const eng::ClipAsset& clip, int frame, const std::string& part) {
  for (const ClipPlacement& p : clip.Frame(frame))
    if (clip.parts[static_cast<size_t>(p.part)].name == part) return &p;
  return nullptr;
}

// An ease belongs to the key that ends a segment, not to the one that starts it. Frame 5 is a
// quarter of the way from key 4 to key 8, so inOutSine gives (1 - cos(pi/4)) / 2 = 0.146, hence x
// = 4 - 4 * 0.146 = 3.41 and rot = 13.2. Key 4 sets no rot and carries the 0 from key 0, which is
// why frame 6 is at 45.
TEST(ClipAsset, LayersInterpolateWithTheLaterKeysEase) {
  auto clip = ClipFromJson(R"({
    "frameRate": 24, "frameCount": 11,
    "parts": { "a": "128x128" },
    "layers": [ { "part": "a", "keys": [
      { "f": 0, "x": 0, "y": 2, "rot": 0 },
      { "f": 4, "x": 4 },
      { "f": 8, "x": 0, "rot": 90, "ease": "inOutSine" },
      { "f": 10, "x": 10, "ease": "step" } ] } ] })");
  ASSERT_EQ(clip->frameCount, 11);
  EXPECT_FLOAT_EQ(clip->frameRate, 24);
  struct Case {
    int frame;
    float x, rot;
  };
  const Case cases[] = {
      {0, 0, 0},
      {2, 2, 0},
      {4, 4, 0},   // linear
      {6, 2, 45},  // inOutSine is half-way at the midpoint
      {5, 4 - 4 * (1 - std::cos(0.25f * eng::kPi)) / 2, 90 * (1 - std::cos(0.25f * eng::kPi)) / 2},
      {8, 0, 90},
      {9, 0, 90},
      {10, 10, 90},  // step holds until its frame
  };
  for (const Case& c : cases) {
    const ClipPlacement* p = Find(*clip, c.frame, "a");
    // Find gives null when the part is not shown; the assert leaves the test before the pointer is
    // used below.
    ASSERT_NE(p, nullptr) << "frame " << c.frame;
    EXPECT_NEAR(p->x, c.x, 1e-4) << "frame " << c.frame;
    EXPECT_NEAR(p->rot, c.rot, 1e-3) << "frame " << c.frame;
    // Absent fields keep the previous key's value; unset ones keep the defaults.
    EXPECT_FLOAT_EQ(p->y, 2) << "frame " << c.frame;
    EXPECT_FLOAT_EQ(p->sx, 1);
    EXPECT_FLOAT_EQ(p->alpha, 1);
  }
}

// The blink has keys at 2 and 3 and vanishes from frame 4 on, while the hat has a single key at 5
// and stays through frame 7 because of its hold flag.
TEST(ClipAsset, LayerIsVisibleFromItsFirstToItsLastKeyUnlessHeld) {
  auto clip = ClipFromJson(R"({
    "frameCount": 8, "parts": { "body": "128x128", "blink": "64x64", "hat": "32x32" },
    "layers": [
      { "part": "body", "order": 0, "keys": [ { "f": 0 }, { "f": 7 } ] },
      { "part": "blink", "order": 1, "keys": [ { "f": 2 }, { "f": 3 } ] },
      { "part": "hat", "order": 2, "hold": true, "keys": [ { "f": 5, "y": 1 } ] } ] })");
  // The whole timeline is gathered into one string, so a failure prints every frame at once and
  // the check covers draw order along with visibility.
  std::string seen;
  for (int f = 0; f < clip->frameCount; ++f) {
    seen += std::to_string(f) + ":";
    for (const ClipPlacement& p : clip->Frame(f)) seen += clip->parts[static_cast<size_t>(p.part)].name + ",";
    seen += " ";
  }
  EXPECT_EQ(seen, "0:body, 1:body, 2:body,blink, 3:body,blink, 4:body, 5:body,hat, 6:body,hat, 7:body,hat, ");
}

// The back layer is listed second but has the lower order (-1 against 5), so it must come first in
// the frame: list position does not decide what is drawn on top.
TEST(ClipAsset, PlacementsAreSortedByOrderAndCarryTheirTransform) {
  auto clip = ClipFromJson(R"({
    "frameCount": 1, "parts": { "front": "128x128", "back": "128x128" },
    "layers": [
      { "part": "front", "order": 5, "keys": [ { "f": 0, "x": 1, "y": 0.5, "rot": 90, "sx": 2 } ] },
      { "part": "back", "order": -1, "keys": [ { "f": 0 } ] } ] })");
  auto frame = clip->Frame(0);
  ASSERT_EQ(frame.size(), 2u);
  EXPECT_EQ(clip->parts[static_cast<size_t>(frame[0].part)].name, "back");
  EXPECT_EQ(clip->parts[static_cast<size_t>(frame[1].part)].name, "front");
  // translate(1, 0.5) * rotate(90) * scale(2, 1): local (1, 0) lands at (1, 2.5).
  eng::Vec2 q = frame[1].local.Apply({1, 0});
  EXPECT_NEAR(q.x, 1, 1e-5);
  EXPECT_NEAR(q.y, 2.5, 1e-5);
  // The frame's local box covers the rotated, scaled part (2 tall, 1 wide around (1, 0.5)).
  const eng::Rect& b = clip->frameBounds[0];
  // A 128 px sprite is 1 unit wide. Scaled by 2 along its own x and turned by 90 degrees, the
  // front part spans 0.5 to 1.5 in x and -0.5 to 1.5 in y. The back part ends at 0.5 on both axes,
  // so the front one sets both maxima.
  EXPECT_NEAR(b.yMax(), 1.5, 1e-5);
  EXPECT_NEAR(b.xMax(), 1.5, 1e-5);
}

// Here each frame lists its own parts, with no keys to interpolate. Sorting by order still
// applies: "a" is written first in frame 0 but has order 1, so "b" with order 0 leads. An empty
// list is a valid frame that shows nothing and still counts towards the length.
TEST(ClipAsset, ExplicitFramesFormGivesTheSamePlacements) {
  auto clip = ClipFromJson(R"({
    "frameRate": 12, "parts": { "a": "128x128", "b": "128x128" },
    "frames": [
      [ { "part": "a", "x": 1, "order": 1 }, { "part": "b", "y": 2, "alpha": 0.5, "order": 0 } ],
      [ { "part": "a", "x": 2, "sx": -1 } ],
      [] ] })");
  ASSERT_EQ(clip->frameCount, 3);  // from the number of frames
  ASSERT_EQ(clip->Frame(0).size(), 2u);
  EXPECT_EQ(clip->parts[static_cast<size_t>(clip->Frame(0)[0].part)].name, "b");
  EXPECT_FLOAT_EQ(clip->Frame(0)[0].alpha, 0.5f);
  EXPECT_FLOAT_EQ(clip->Frame(0)[0].y, 2);
  ASSERT_EQ(clip->Frame(1).size(), 1u);
  EXPECT_FLOAT_EQ(clip->Frame(1)[0].x, 2);
  EXPECT_FLOAT_EQ(clip->Frame(1)[0].sx, -1);
  EXPECT_TRUE(clip->Frame(2).empty());
}

TEST(ClipAsset, SequencesAreFoundByNameAndKeptInsideTheClip) {
  testing_support::LogCapture logs;
  // Ten frames means the last index is 9. "jump" runs to 20 and is cut to 9; "back" ends before it
  // starts, leaving no range to keep, so it is dropped.
  auto clip = anim_test::CountingClip(10, 30, {"idle:0:4", "jump:5:20", "back:6:2"});
  ASSERT_NE(clip->FindSequence("idle"), nullptr);
  EXPECT_EQ(clip->FindSequence("idle")->to, 4);
  ASSERT_NE(clip->FindSequence("jump"), nullptr);
  EXPECT_EQ(clip->FindSequence("jump")->to, 9);  // clamped, with a warning
  EXPECT_EQ(clip->FindSequence("back"), nullptr);
  EXPECT_EQ(clip->FindSequence("missing"), nullptr);
  EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "\"jump\""), 1);
  EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "\"back\""), 1);
}

// A wrong value costs only the field it stands in: the negative rate becomes 24 and the text in x
// becomes 0. A layer that names an undeclared part is dropped whole, which leaves one placement in
// frame 0. The log capture has to exist before the parse, since the warnings come out during it.
TEST(ClipAsset, BadFieldsWarnAndKeepDefaults) {
  testing_support::LogCapture logs;
  auto clip = ClipFromJson(R"({
    "frameRate": -3, "frameCount": 2, "parts": { "a": "128x128" },
    "layers": [ { "part": "a", "keys": [ { "f": 0, "x": "far", "ease": "wobble" }, { "f": 1, "x": 1, "ease": "bounce" } ] },
                { "part": "ghost", "keys": [ { "f": 0 } ] } ] })",
                           "bad_fields.clip.json");
  EXPECT_FLOAT_EQ(clip->frameRate, 24);
  ASSERT_EQ(clip->Frame(0).size(), 1u);
  EXPECT_FLOAT_EQ(clip->Frame(0)[0].x, 0);
  EXPECT_FLOAT_EQ(clip->Frame(1)[0].x, 1);  // unknown ease: linear
  EXPECT_GE(logs.Count(eng::LogLevel::Warning, "bad_fields.clip.json"), 4) << logs.Dump();
  EXPECT_TRUE(logs.Contains("\"ghost\""));
  EXPECT_TRUE(logs.Contains("\"bounce\""));
}

TEST(ClipAsset, StructuralErrorsThrowNamingTheSource) {
  // In order: a top level that is not an object, no frames at all, neither layers nor frames
  // given, and a frame count too large even with no layers to fill.
  const char* cases[] = {
      R"([1, 2, 3])",
      R"({ "frameCount": 0, "parts": {}, "layers": [] })",
      R"({ "parts": {} })",
      R"({ "frameCount": 100000000, "parts": {}, "layers": [] })",
  };
  for (const char* text : cases) {
    try {
      ClipFromJson(text, "Clips/Broken/one.clip.json");
      // Reached only when parsing returns normally. An exception of another type is not caught
      // here and fails the test by itself.
      ADD_FAILURE() << "no error for " << text;
    } catch (const eng::ResourceError& e) {
      EXPECT_NE(std::string(e.what()).find("Clips/Broken/one.clip.json"), std::string::npos) << e.what();
    }
  }
}

// The sprite path is not of the form "<w>x<h>", so the test's sprite source throws a
// ResourceError. The parser has to turn that into a single logged error and keep the part in its
// list with no sprite.
TEST(ClipAsset, MissingPartSpriteIsLoggedAndTheClipStillLoads) {
  testing_support::LogCapture logs;
  auto clip = ClipFromJson(R"({
    "frameCount": 1, "parts": { "body": "128x128", "eye": "Art/Nowhere/eye" },
    "layers": [ { "part": "body", "keys": [ { "f": 0 } ] }, { "part": "eye", "keys": [ { "f": 0 } ] } ] })",
                           "Clips/Whale/idle.clip.json");
  ASSERT_EQ(clip->parts.size(), 2u);
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "Clips/Whale/idle.clip.json"), 1) << logs.Dump();
  EXPECT_TRUE(logs.Contains("\"eye\""));
  EXPECT_TRUE(logs.Contains("Art/Nowhere/eye"));
  // The body still draws.
  int drawable = 0;
  // Adds 1 for each placement whose part has a sprite, so a part without one may appear in the
  // frame but is not counted.
  for (const auto& p : clip->Frame(0)) drawable += clip->parts[static_cast<size_t>(p.part)].sprite != nullptr;
  EXPECT_EQ(drawable, 1);
}

// Files on disk through Resources: errors name the file; a good file loads
// and is cached.
class AnimResourceFiles : public ::testing::Test {
protected:
  testing_support::TempDir dir;
  testing_support::LogCapture logs;
  // Member initialisers run before the constructor body, so this holds the root as it was before
  // the fixture replaces it.
  std::filesystem::path previousRoot = eng::Resources::assetRoot();

  AnimResourceFiles() {
    eng::Resources::set_assetRoot(dir.path());
    eng::RegisterAnimationLoaders();
  }
  // The cache is emptied as well as the root restored; otherwise assets read from this test's
  // temporary folder could be served to a later test that asks for the same path.
  ~AnimResourceFiles() override {
    eng::Resources::Clear();
    eng::Resources::set_assetRoot(previousRoot);
  }
  // An output stream does not create folders, so they are made first. The stream is a temporary,
  // closed at the end of its statement, so the text is on disk before a load follows.
  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::path p = dir.path() / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
};

TEST_F(AnimResourceFiles, CorruptJsonErrorsNameTheFile) {
  // The load is kept as a function so that it runs, and throws, inside the try block of the loop
  // below.
  struct Case {
    std::string file;
    std::function<void()> load;
  };
  // The three files fail in different ways: JSON cut off in the middle, a key without quotes, and
  // an empty file. The fourth case has no file at all, so its error is matched by the requested
  // path.
  Write("Clips/Bad/whale.clip.json", "{ \"frameCount\": 4, \"layers\": [ ");
  Write("Skeletons/Bad/crab.skel.json", "{ bones: [] }");
  Write("Keyframes/Bad/star.anim.json", "");
  const Case cases[] = {
      {"whale.clip.json", [] { eng::LoadClip("Clips/Bad/whale"); }},
      {"crab.skel.json", [] { eng::LoadSkeleton("Skeletons/Bad/crab"); }},
      {"star.anim.json", [] { eng::LoadKeyframes("Keyframes/Bad/star"); }},
      {"Clips/Bad/missing", [] { eng::LoadClip("Clips/Bad/missing"); }},
  };
  for (const Case& c : cases) {
    try {
      c.load();
      ADD_FAILURE() << "no error for " << c.file;
    } catch (const eng::ResourceError& e) {
      EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
    }
  }
}

TEST_F(AnimResourceFiles, GoodFilesLoadThroughResourcesAndAreCached) {
  Write("Clips/Ok/fish.clip.json",
        R"({ "frameRate": 12, "frameCount": 2, "parts": { "fin": "Art/Fish/fin" },
             "layers": [ { "part": "fin", "keys": [ { "f": 0 }, { "f": 1, "x": 1 } ] } ] })");
  Write("Skeletons/Ok/crab.skel.json",
        R"({ "bones": [ { "name": "root" } ], "animations": { "idle": { "duration": 2 } } })");
  Write("Keyframes/Ok/pop.anim.json", R"({ "duration": 0.5, "loop": true })");
  // Load paths leave out the ".clip.json" ending; the loaded clip keeps that short path, and its
  // last component becomes the name.
  auto clip = eng::LoadClip("Clips/Ok/fish");
  EXPECT_EQ(clip->name, "fish");
  EXPECT_EQ(clip->path, "Clips/Ok/fish");
  EXPECT_EQ(clip->frameCount, 2);
  // The first clip is still held here, so a second, separate copy could not have the same address:
  // equal pointers prove the cache was used.
  EXPECT_EQ(eng::LoadClip("Clips/Ok/fish").get(), clip.get());
  // The fin's PNG is missing: logged with the clip's file, the clip still loads.
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "fish.clip.json"), 1) << logs.Dump();
  auto skel = eng::LoadSkeleton("Skeletons/Ok/crab");
  ASSERT_NE(skel->FindAnimation("idle"), nullptr);
  EXPECT_FLOAT_EQ(skel->FindAnimation("idle")->duration, 2);
  auto anim = eng::LoadKeyframes("Keyframes/Ok/pop");
  EXPECT_TRUE(anim->loop);
  EXPECT_FLOAT_EQ(anim->duration, 0.5f);
}

// The game's own baked clip, when the bake is there.
// A few held layers over a long clip: a file of a few hundred bytes that
// asks for frames x layers placements. The cap is on that product (one
// million), not on the frame count alone.
std::string HeldLayers(int layers, int frames) {
  // Each layer has one held key at frame 0 and is therefore visible in every frame, which makes
  // the number of placements exactly layers times frames.
  std::string text = R"({ "frameCount": )" + std::to_string(frames) + R"(, "parts": { "fin": "128x128" }, "layers": [)";
  for (int i = 0; i < layers; ++i)
    text += std::string(i ? "," : "") + R"({ "part": "fin", "hold": true, "keys": [ { "f": 0 } ] })";
  return text + "] }";
}

// 11 x 100000 is 1,100,000 and must be refused; 10 x 100000 is 1,000,000 and must load, so the
// limit itself is allowed.
TEST_F(AnimResourceFiles, ClipsAreCappedByFramesTimesLayers) {
  Write("Clips/Big/held.clip.json", HeldLayers(11, 100000));  // 1.1 million placements
  try {
    auto clip = eng::LoadClip("Clips/Big/held");
    ADD_FAILURE() << "loaded " << clip->frameCount << " frames of " << clip->Frame(0).size() << " layers";
  } catch (const eng::ResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("held.clip.json"), std::string::npos) << e.what();
    // The file name alone would also match an unrelated load error; this text ties the failure to
    // the cap.
    EXPECT_NE(std::string(e.what()).find("frames x layers"), std::string::npos) << e.what();
  }
  // Exactly at the cap, it loads.
  auto fits = ClipFromJson(HeldLayers(10, 100000), "Clips/Big/fits.clip.json");
  EXPECT_EQ(fits->Frame(99999).size(), 10u);
}

TEST(ClipAsset, BakedWhaleIdleLoads) {
  const char* root = std::getenv("NAUTILO_ASSETS");
  // The null check comes first because a path cannot be built from a null pointer. The body image
  // is required too, since a clip file without its art would load with missing sprites and fail
  // the checks below.
  if (!root || !std::filesystem::exists(std::filesystem::path(root) / "Clips/Animals/Whale/idle.clip.json") ||
      !std::filesystem::exists(std::filesystem::path(root) / "Art/Animals/Whale/body.png"))
    GTEST_SKIP() << "the baked assets are not there (build the nautilo_assets target)";
  testing_support::LogCapture logs;
  auto previous = eng::Resources::assetRoot();
  eng::Resources::set_assetRoot(root);
  auto clip = eng::LoadClipFile(std::string(root) + "/Clips/Animals/Whale/idle", "Clips/Animals/Whale/idle");
  // Cleared and restored before the checks, because a failing ASSERT returns at once and would
  // leave the changed root to later tests. The clip stays usable through its own shared pointer.
  eng::Resources::Clear();
  eng::Resources::set_assetRoot(previous);
  EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
  EXPECT_EQ(clip->frameCount, 48);
  EXPECT_FLOAT_EQ(clip->frameRate, 24);
  ASSERT_NE(clip->FindSequence("idle"), nullptr);
  for (const auto& part : clip->parts) EXPECT_NE(part.sprite, nullptr) << part.name;
  // The blink shows on frames 30 to 33 only.
  for (int f = 0; f < clip->frameCount; ++f)
    EXPECT_EQ(Find(*clip, f, "eye_closed") != nullptr, f >= 30 && f <= 33) << "frame " << f;
}

}  // namespace

namespace {

// Every clip the game ships loads without a warning and draws all its parts.
TEST(ClipAsset, EveryBakedClipLoadsCleanly) {
  const char* root = std::getenv("NAUTILO_ASSETS");
  if (!root || !std::filesystem::is_directory(std::filesystem::path(root) / "Clips"))
    GTEST_SKIP() << "the baked assets are not there (build the nautilo_assets target)";
  testing_support::LogCapture logs;
  auto previous = eng::Resources::assetRoot();
  eng::Resources::set_assetRoot(root);
  // This test does not use the fixture, so it registers the loaders itself before asking for every
  // clip under the folder.
  eng::RegisterAnimationLoaders();
  auto clips = eng::Resources::LoadAll<eng::ClipAsset>("Clips");
  EXPECT_FALSE(clips.empty());
  for (const auto& clip : clips) {
    EXPECT_FALSE(clip->sequences.empty()) << clip->path;
    for (const auto& part : clip->parts) EXPECT_NE(part.sprite, nullptr) << clip->path << " " << part.name;
    int drawn = 0;
    // Counts the frames with at least one placement; a total below frameCount means the clip goes
    // blank somewhere.
    for (const auto& frame : clip->frames) drawn += !frame.empty();
    EXPECT_EQ(drawn, clip->frameCount) << clip->path << ": a frame shows nothing";
  }
  eng::Resources::Clear();
  eng::Resources::set_assetRoot(previous);
  // Stricter than counting errors: a single captured warning fails the test too.
  EXPECT_EQ(logs.entries().size(), 0u) << logs.Dump();
}

}  // namespace

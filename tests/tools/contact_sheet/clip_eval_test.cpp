/*
 * Checks the clip reader, the easing curves and the sprite sidecar reader on small inline JSON,
 * then runs the loaders over the baked assets. ParseClip turns keyed layers or listed frames into
 * one list of placements for each frame, so the tests read results as c.frames[frame][placement].
 * The inline tests need no files; the bake test needs the folder named by NAUTILO_ASSETS and stops
 * at once without it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "clip_eval.h"

using namespace nautilo::sheet;
namespace fs = std::filesystem;

namespace {

// The fixed name matters: the error test below expects each message to start with it.
Clip Parse(const std::string& s) { return ParseClip(s, "t.clip.json"); }

TEST(ClipEval, KeysInheritAbsentFieldsAndInterpolateWithTheLaterKeysEase) {
  Clip c = Parse(R"({ "frameRate": 24, "frameCount": 30, "parts": { "a": "Art/A" },
    "layers": [ { "part": "a", "order": 0, "keys": [
      { "f": 0, "x": 0, "y": 0, "sx": 2 },
      { "f": 10, "x": 10 },
      { "f": 20, "y": 5, "ease": "step" },
      { "f": 24, "alpha": 0, "ease": "inOutSine" } ] } ] })");
  // Both at() calls throw on a bad index, so a frame that wrongly draws nothing fails the test
  // instead of reading past a vector.
  auto at = [&](int f) { return c.frames.at(static_cast<size_t>(f)).at(0); };
  // Halfway from key 0 to key 10 with no ease given: 0 + (10 - 0) * 0.5 = 5.
  EXPECT_DOUBLE_EQ(at(5).x, 5.0);
  EXPECT_DOUBLE_EQ(at(5).sx, 2.0);  // kept from the first key
  // Key 20 gives no x, so it inherits 10 from key 10 and x stays level between them.
  EXPECT_DOUBLE_EQ(at(15).x, 10.0);
  EXPECT_DOUBLE_EQ(at(19).y, 0.0);  // step: holds until the key's frame
  EXPECT_DOUBLE_EQ(at(20).y, 5.0);
  // Frame 22 is halfway from 20 to 24, inOutSine gives 0.5 there, and alpha goes from the default
  // 1 to 0.
  EXPECT_NEAR(at(22).alpha, 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(at(24).alpha, 0.0);
  EXPECT_EQ(at(24).part, "Art/A");
  EXPECT_TRUE(c.frames[25].empty()) << "a layer ends at its last key";
}

TEST(ClipEval, LayerVisibilityOrderAndHold) {
  Clip c = Parse(R"({ "frameCount": 10, "parts": { "a": "A", "b": "B", "c": "C" },
    "layers": [ { "part": "b", "order": 2, "keys": [ { "f": 3 }, { "f": 5 } ] },
                { "part": "a", "order": 1, "hold": true, "keys": [ { "f": 2 } ] },
                { "part": "c", "order": 0, "keys": [ { "f": 0 }, { "f": 9 } ] } ] })");
  EXPECT_EQ(c.frames[0].size(), 1u);
  EXPECT_EQ(c.frames[1].size(), 1u);
  ASSERT_EQ(c.frames[4].size(), 3u);
  // Placements come sorted by rising order, not as listed in the JSON: C has 0, A 1, B 2. Frame 4
  // lies inside the spans 0-9 and 3-5, and A is held from 2 on.
  EXPECT_EQ(c.frames[4][0].part, "C");
  EXPECT_EQ(c.frames[4][1].part, "A");
  EXPECT_EQ(c.frames[4][2].part, "B");
  EXPECT_EQ(c.frames[9].size(), 2u) << "the held layer stays to the end, the short one is gone";
}

TEST(ClipEval, ExplicitFramesAndDefaults) {
  // A null `layers` counts as absent, so giving `frames` beside it is accepted, unlike the empty
  // list in the error cases below.
  Clip c = Parse(R"({ "frameCount": 2, "parts": { "a": "A" }, "layers": null,
    "frames": [ [ { "part": "a", "x": 1 } ], [ { "part": "a", "rot": 90, "alpha": 0.5, "order": 3 } ] ],
    "sequences": [ { "name": "all", "from": 0, "to": 1 } ] })");
  EXPECT_DOUBLE_EQ(c.frames[0][0].x, 1.0);
  EXPECT_DOUBLE_EQ(c.frames[0][0].sy, 1.0);
  EXPECT_DOUBLE_EQ(c.frames[1][0].rot, 90.0);
  EXPECT_EQ(c.frames[1][0].order, 3);
  ASSERT_EQ(c.sequences.size(), 1u);
  EXPECT_EQ(c.sequences[0].to, 1);
}

TEST(ClipEval, BrokenClipsSayWhatIsWrong) {
  struct Case {
    const char* json;
    const char* what;
  };
  const Case cases[] = {
      {"{", "not valid JSON"},
      {R"({ "parts": {}, "layers": [] })", "frameCount"},
      {R"({ "frameCount": 2, "parts": { "a": "A" }, "layers": [ { "part": "b", "keys": [ { "f": 0 } ] } ] })",
       "part 'b' is not in 'parts'"},
      {R"({ "frameCount": 2, "parts": { "a": "A" }, "layers": [ { "part": "a", "keys": [ { "f": 1 }, { "f": 0 } ] } ] })",
       "rising frame order"},
      {R"({ "frameCount": 2, "parts": { "a": "A" }, "layers": [ { "part": "a", "keys": [ { "f": 0, "ease": "wobbly" } ] } ] })",
       "unknown ease 'wobbly'"},
      {R"({ "frameCount": 2, "parts": { "a": "A" }, "layers": [], "frames": [ [], [] ] })",
       "either 'layers' or 'frames'"},
      {R"({ "frameCount": 3, "parts": { "a": "A" }, "frames": [ [], [] ] })", "frameCount says 3"},
      {R"({ "frameCount": 2, "parts": { "a": "A" }, "frames": [ [], [] ], "sequences": [ { "name": "s", "from": 0, "to": 5 } ] })",
       "sequence 's'"},
      {R"({ "frameCount": 2, "parts": { "a": "A" }, "layers": [ { "part": "a", "keys": [ { "f": 0, "x": "left" } ] } ] })",
       "'x' must be a number"},
  };
  for (const Case& c : cases) {
    try {
      Parse(c.json);
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
      // rfind with position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(std::string(e.what()).rfind("t.clip.json", 0), 0u) << e.what();
    }
  }
}

TEST(ClipEval, EasesStartAtZeroEndAtOneAndOutBackOvershoots) {
  for (const char* e :
       {"linear", "inSine", "outSine", "inOutSine", "inQuad", "outQuad", "inOutQuad", "outBack", "step"}) {
    EXPECT_NEAR(Ease(e, 0.0), 0.0, 1e-9) << e;
    EXPECT_NEAR(Ease(e, 1.0), 1.0, 1e-9) << e;
  }
  EXPECT_GT(Ease("outBack", 0.7), 1.0);
  EXPECT_NEAR(Ease("inOutSine", 0.5), 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(Ease("step", 0.99), 0.0);
}

TEST(SpriteMeta, DefaultsAndSidecarFields) {
  SpriteMeta m = ParseSpriteMeta(R"({ "pivot": [0.25, 0.0], "rect": [1, 2, 30, 40] })", "s", 128);
  EXPECT_DOUBLE_EQ(m.pivotX, 0.25);
  EXPECT_DOUBLE_EQ(m.pivotY, 0.0);
  EXPECT_DOUBLE_EQ(m.pixelsPerUnit, 128);
  EXPECT_EQ(m.rect[3], 40);
  EXPECT_DOUBLE_EQ(ParseSpriteMeta("{}", "s", 100).pixelsPerUnit, 100);
  EXPECT_THROW(ParseSpriteMeta(R"({ "pivot": 1 })", "s", 128), ContentError);
  EXPECT_THROW(ParseSpriteMeta(R"({ "pixelsPerUnit": 0 })", "s", 128), ContentError);
}

// Sums the change in position, rotation and scale into one number; 90 degrees weigh as much as one
// unit of position. A move by (3, 4) with a turn of 45 degrees gives 5 + 0.5 = 5.5. Alpha is left
// out, so a fade is no jump.
double Dist(const Placement& a, const Placement& b) {
  return std::hypot(a.x - b.x, a.y - b.y) + std::abs(a.rot - b.rot) / 90.0 + std::abs(a.sx - b.sx) +
         std::abs(a.sy - b.sy);
}

// The bake: every clip reads, every part it names was baked, and each idle
// loop runs from its last frame into its first without a jump.
TEST(BakedClips, EveryClipResolvesAndTheIdlesLoopSmoothly) {
  const char* dir = std::getenv("NAUTILO_ASSETS");
  ASSERT_NE(dir, nullptr) << "NAUTILO_ASSETS is not set";
  const fs::path root(dir);
  ASSERT_TRUE(fs::exists(root / "Clips")) << "no baked clips under " << root << ": build the nautilo_assets target";
  int clips = 0, idles = 0;
  for (auto& e : fs::recursive_directory_iterator(root / "Clips")) {
    const std::string p = e.path().generic_string();
    // The suffix has 10 characters; the size test comes first because size() - 10 would wrap
    // around on a shorter path.
    if (p.size() < 10 || p.compare(p.size() - 10, 10, ".clip.json") != 0) continue;
    SCOPED_TRACE(p);
    ++clips;
    Clip c = LoadClip(e.path());
    for (auto& [name, res] : c.parts) {
      EXPECT_TRUE(fs::exists(root / (res + ".png")))
          << "part '" << name << "' names " << res << ", which was not baked";
      EXPECT_NO_THROW(LoadSpriteMeta(root / (res + ".png"), 128));
    }
    for (size_t f = 0; f < c.frames.size(); ++f) EXPECT_FALSE(c.frames[f].empty()) << "frame " << f << " is blank";
    if (e.path().filename() != "idle.clip.json") continue;
    ++idles;
    EXPECT_NEAR(c.frameCount / c.frameRate, 2.0, 0.25) << "idles run about two seconds";
    const auto& last = c.frames.back();
    const auto& first = c.frames.front();
    for (const Placement& p0 : first) {
      // Parts that blink come and go; the rest must be there at both ends.
      auto it = std::find_if(last.begin(), last.end(), [&](const Placement& q) { return q.part == p0.part; });
      if (it == last.end()) continue;
      // Largest step by which a part moves between two neighbouring frames, over the whole clip;
      // it sets the scale for what counts as a jump.
      double worst = 0;
      for (size_t f = 1; f < c.frames.size(); ++f)
        for (const Placement& a : c.frames[f])
          for (const Placement& b : c.frames[f - 1])
            if (a.part == b.part) worst = std::max(worst, Dist(a, b));
      // The step across the loop may be half as large again as the worst inner one: 0.02 allows
      // 0.031. The added 1e-3 leaves room for rounding when nothing moves and worst is 0.
      EXPECT_LE(Dist(*it, p0), 1.5 * worst + 1e-3) << p0.part << " jumps at the loop";
    }
  }
  EXPECT_GE(idles, 9) << "the nine lobby animals";
  EXPECT_GE(clips, 12);
}

}  // namespace

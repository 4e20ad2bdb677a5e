// The software renderer keeps a copy of the frame's unchanged leading layers
// and starts the next frame from it. The copy must never show anything
// stale: whatever changes under it, that frame already shows the change.
#include <functional>
#include <string>
#include <vector>

#include "eng/render/render_system.h"
#include "eng/scene/game_object.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using eng::Color;

// Moves a red square over a large green backdrop, runs frames and compares single pixels with the
// expected colours. Cached() shows whether a frame started from the kept copy, so the tests prove
// that the copy was in use as well as that the picture is right. The copy comes from earlier
// frames, so both tests run some before the change they check.
class StaticLayersTest : public RenderTest {
protected:
  int Cached() { return app.app().renderSystem().stats().cachedCommands; }
};

TEST_F(StaticLayersTest, AStaticBackdropIsCopiedAndWhatMovesOverItLeavesNoTrail) {
  Square("backdrop", {0, 0}, Color(0, 1, 0), "Default", 0, nullptr, 8.0f);
  auto* mover = Square("mover", {-3, 0}, Color(1, 0, 0), "Default", 1);
  // Nothing moves yet: the copy holds both. The first move draws anew and
  // keeps only the backdrop; from then on each frame starts from that.
  app.RunFrames(2);
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const float from = -3.0f + 2.0f * static_cast<float>(step), to = from + 2.0f;
    mover->transform().set_position({to, 0, 0});
    app.RunFrames(1);
    // In step 0 the mover itself is in the copy, so nothing can be reused; later copies hold the
    // backdrop alone, one command.
    EXPECT_EQ(Cached(), step == 0 ? 0 : 1);
    EXPECT_COLOR(PixelAtWorld({to, 0.5f}), kRed);
    EXPECT_COLOR(PixelAtWorld({from - 0.5f, 0.5f}), kGreen);  // where it was
  }
}

TEST_F(StaticLayersTest, AnyChangeUnderTheCopyShowsInTheVeryFrameItHappens) {
  struct Case {
    const char* what;
    std::function<void(eng::SpriteRenderer& backdrop)> change;
    eng::Vec2 probe;
    eng::Color32 expected;
  };
  // Declared before the table because one case's lambda captures it by reference and stores the
  // object it creates here for the loop to destroy.
  eng::GameObject* under = nullptr;
  const std::vector<Case> cases =
      {
          {"tinted", [](eng::SpriteRenderer& b) { b.set_color(Color(0, 0, 0)); }, {-2, 2}, kBlack},
          {"moved",
           [](eng::SpriteRenderer& b) {
    b.transform().set_position({6, 0, 0});
           },
           {-2, 2},
           kSea},
          {"disabled", [](eng::SpriteRenderer& b) { b.set_enabled(false); }, {-2, 2}, kSea},
          {"repainted",
           [](eng::SpriteRenderer& b) {
    // 8 units at 18 pixels each make 144 pixels a side, with 4 bytes per pixel.
    std::vector<uint8_t> white(static_cast<size_t>(144) * 144 * 4, 255);
    ASSERT_TRUE(b.sprite()->texture()->SetPixels(144, 144, white));
           },
           {-2, 2},
           kWhite},
                          {"new sprite under it",
                           [&](eng::SpriteRenderer&) {
    // At 9.5 units wide it reaches x = -4.75 while the backdrop ends at -4, so the probe at -4.5
    // sees only this square.
    under = &Square("under", {0, 0}, Color(1, 1, 1), "Default", -1, nullptr, 9.5f)->gameObject();
                           },
                           {-4.5f, 0},
                           kWhite},
      {"camera colour", [this](eng::SpriteRenderer&) { camera->backgroundColor = Color(1, 1, 1); }, {7, 4}, kWhite},
      {"camera moved",
       [this](eng::SpriteRenderer&) {
    camObject->transform().set_position({4, 0, -10});
       },
       {4.5f, 2},
       kSea},
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The camera outlives each case, so its colour and position are put back before the next one.
    camera->backgroundColor = Color::FromRgba8(kSea.r, kSea.g, kSea.b);
    camObject->transform().set_position({0, 0, -10});
    auto* backdrop = Square("backdrop", {0, 0}, Color(0, 1, 0), "Default", 0, nullptr, 8.0f);
    auto* mover = Square("mover", {0, -3}, Color(1, 0, 0), "Default", 1);
    for (int i = 0; i < 3; ++i) {
      mover->transform().set_position({static_cast<float>(i), -3, 0});
      app.RunFrames(1);
    }
    // Without a copy in use the probes below would pass without testing anything.
    ASSERT_EQ(Cached(), 1) << "the copy is in use before the change";
    c.change(*backdrop);
    app.RunFrames(1);
    EXPECT_COLOR(PixelAtWorld(c.probe), c.expected);
    // A second frame with no further change catches a stale copy carried past the frame of the
    // change.
    app.RunFrames(1);
    EXPECT_COLOR(PixelAtWorld(c.probe), c.expected);
    eng::Destroy(&backdrop->gameObject());
    eng::Destroy(&mover->gameObject());
    if (under) eng::Destroy(under);
    // Cleared so that later cases don't destroy the same object again.
    under = nullptr;
    app.RunFrames(1);
  }
}

}  // namespace
}  // namespace render_test

// Software-rendered screenshots of the lobby's carousel at 1920x1080 on a
// camera canvas over the sea: the whale in the middle, then the shark after
// a swipe. Written to the build tree for people to look at; the test checks
// what must hold in them: the animals stand on their plates (drawn above
// them), the centre animal is bigger than the side ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "eng/anim/vector_clip.h"
#include "eng/render/camera.h"
#include "lobby_fixture.h"

#ifndef NAUTILO_LOBBY_SHOTS_DIR
#define NAUTILO_LOBBY_SHOTS_DIR "lobby_shots"
#endif

namespace {

using nautilo::LoopScrollView;

class CarouselShots : public lobby_test::LobbyTest {
protected:
  CarouselShots() : LobbyTest(true, 1920, 1080) { camera().backgroundColor = eng::Color::FromRgba8(0x3F, 0xA9, 0xF5); }

  void Shot(const std::string& name) {
    std::filesystem::create_directories(NAUTILO_LOBBY_SHOTS_DIR);
    const std::filesystem::path file = std::filesystem::path(NAUTILO_LOBBY_SHOTS_DIR) / ("carousel_" + name + ".png");
    EXPECT_TRUE(app().Screenshot(file.string())) << file;
  }
  // Pixels (every 4th) in a box of `half` screen pixels around `at` that
  // differ between the picture with the animals and one without them.
  int AnimalPixels(eng::Vec2 at, float half) {
    std::vector<eng::Color32> with;
    Sample(at, half, with);
    ShowAnimals(false);
    Frames(1);
    std::vector<eng::Color32> without;
    Sample(at, half, without);
    ShowAnimals(true);
    Frames(1);
    int differ = 0;
    for (size_t i = 0; i < with.size(); ++i) differ += !(with[i] == without[i]);
    return differ;
  }
  void Sample(eng::Vec2 at, float half, std::vector<eng::Color32>& out) {
    for (int y = static_cast<int>(at.y - half); y < static_cast<int>(at.y + half); y += 4)
      for (int x = static_cast<int>(at.x - half); x < static_cast<int>(at.x + half); x += 4)
        out.push_back(app().ReadPixel(x, y));
  }
  void ShowAnimals(bool shown) {
    for (const auto& item : view().items) item->clipController->clip()->set_enabled(shown);
  }
};

TEST_F(CarouselShots, TheCentreAnimalStandsBigOnItsPlateAndTheSideOnesSmaller) {
  BuildCarousel();
  Frames(20);
  Shot("centre_whale");
  const float centre = static_cast<float>(AnimalPixels(ScreenOf(0), 150));
  const float side = static_cast<float>(AnimalPixels(ScreenOf(1), 150));
  EXPECT_GT(centre, 1000) << "the whale draws over its plate";
  EXPECT_GT(side, 300) << "so does the shark beside it";
  EXPECT_GT(item(0).Trans()->localScale().x, item(1).Trans()->localScale().x * 1.3f);

  app().Drag({1300, 540}, {700, 540}, 12);
  ASSERT_TRUE(app().RunUntil([&] { return view().IsSettled(); }, 60));
  Frames(20);
  Shot("after_swipe");
  EXPECT_EQ(LoopScrollView::centerIndex, 1);
  EXPECT_NEAR(ScreenOf(1).x, 960, 1) << "the shark now in the middle";
  EXPECT_GT(AnimalPixels(ScreenOf(1), 150), 1000);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

}  // namespace

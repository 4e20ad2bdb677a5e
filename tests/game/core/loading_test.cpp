// The loading screen: shown while any reason for it is held, its frames
// turning at 0.15 s over a dimmed backdrop that keeps touches from what
// lies below.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/templates/loading/loading_template.h"
#include "eng/core/time.h"
#include "eng/render/sprite.h"
#include "eng/render/texture.h"
#include "eng/scene/resources.h"
#include "eng/scene/templates.h"
#include "eng/ui/image.h"
#include "flow_fixture.h"
#include "game/core/loading.h"
#include "game/core/loading_sprite_changer.h"

namespace {

using namespace nautilo;

class LoadingTest : public flow_test::FlowTest {
protected:
  LoadingTest() {
    content::RegisterLoadingTemplate();
    Frames(1);
  }
  bool Shown() { return Loading::currentLoadingObject->get() != nullptr; }
  int LiveScreens() {
    Frames(1);  // destruction takes effect at the end of the frame
    return static_cast<int>(eng::FindObjectsOfType<LoadingSpriteChanger>().size());
  }
};

TEST_F(LoadingTest, TheScreenStaysWhileAnyIdIsHeld) {
  Loading::AddLoadingId("lobby");
  Loading::AddLoadingId("server");
  Loading::AddLoadingId("server");  // held already: nothing changes
  EXPECT_EQ(LiveScreens(), 1);
  Loading::RemoveLoadingId("lobby");
  Loading::RemoveLoadingId("never added");
  EXPECT_EQ(LiveScreens(), 1);
  EXPECT_TRUE(Shown());
  Loading::RemoveLoadingId("server");
  EXPECT_FALSE(Shown());
  EXPECT_EQ(LiveScreens(), 0);

  Loading::AddLoadingId("lobby");
  Loading::AddLoadingId("server");
  Loading::HideLoading();
  EXPECT_EQ(LiveScreens(), 0);
  EXPECT_TRUE(Loading::loading_ids->empty());
  // A fresh reason shows it again.
  Loading::ShowLoading();
  Loading::ShowLoading();
  EXPECT_EQ(LiveScreens(), 1);
}

TEST_F(LoadingTest, FramesTurnEveryPointFifteenSecondsOverTheDimmedBackdrop) {
  std::vector<std::shared_ptr<eng::Sprite>> frames;
  for (int i = 0; i < 3; ++i)
    frames.push_back(eng::Sprite::Create(eng::Texture::Solid(4, 4, eng::Color::White(), "frame")));
  auto loading = eng::Resources::Load<eng::Template>(Loading::TEMPLATE_PATH);
  loading->GetComponent<LoadingSpriteChanger>()->sprites = frames;

  const double start = eng::Time::timeAsDouble();
  Loading::ShowLoading();
  auto* changer = Loading::currentLoadingObject->get()->GetComponent<LoadingSpriteChanger>();
  ASSERT_NE(changer, nullptr);
  EXPECT_FLOAT_EQ(changer->bg->color().a, 0.6f);
  EXPECT_TRUE(changer->loadingPanel->activeInHierarchy());
  EXPECT_TRUE(changer->bg->raycastTarget);

  std::vector<int> shown{0};
  std::vector<double> at{0};
  auto index = [&] {
    for (int i = 0; i < 3; ++i)
      if (changer->tamlo->sprite() == frames[static_cast<size_t>(i)]) return i;
    return -1;
  };
  ASSERT_EQ(index(), 0);
  for (int f = 0; f < 25; ++f) {
    Frames(1);
    if (index() != shown.back()) {
      shown.push_back(index());
      at.push_back(eng::Time::timeAsDouble() - start);
    }
  }
  ASSERT_GE(shown.size(), 5u);
  EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 5), (std::vector<int>{0, 1, 2, 0, 1}));
  // Each wait ends in the first frame at least 0.15 s after it began.
  for (size_t k = 1; k < 5; ++k) {
    EXPECT_GE(at[k] - at[k - 1], 0.15 - 1e-6) << k;
    EXPECT_LE(at[k] - at[k - 1], 0.15 + 1.0 / 30 + 1e-6) << k;
  }
}

}  // namespace

// The lobby: the carousel opens chapters behind the loading screen, once;
// the settings and the back key.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "eng/scene/game_object.h"
#include "eng/scene/scene_manager.h"
#include "eng/scene/world.h"
#include "eng/ui/button.h"
#include "game/core/game_scene_controller.h"
#include "game/core/loading.h"
#include "game/core/loading_sprite_changer.h"
#include "game/core/loop_scroll_item.h"
#include "game/core/loop_scroll_view.h"
#include "game/core/nautilo_lobby.h"
#include "game/ui/back_key.h"
#include "game/ui/setting_panel.h"
#include "scene_fixture.h"

namespace {

using nautilo::LoopScrollItem;
using nautilo::LoopScrollView;
using nautilo::Nautilo_Lobby;

// Runs `fn` in every Update (a probe that watches the screen each frame).
class EveryFrame : public eng::Component {
public:
  // Assigned after AddComponent returns, so Update has to cope with an empty one and then does
  // nothing.
  std::function<void()> fn;

protected:
  void Update() override {
    if (fn) fn();
  }
};

class LobbySceneTest : public scene_test::SceneTest {
protected:
  // Uses EXPECT rather than ASSERT because gtest's ASSERT cannot leave a function that returns a
  // value. A failed load therefore still reaches the lookup, and callers check the pointer for
  // null.
  Nautilo_Lobby* OpenLobby() {
    eng::SceneManager::LoadScene("Lobby");
    EXPECT_TRUE(RunUntilScene("Lobby", 5));
    Frames(40);  // laid out, faded in
    return eng::FindObjectOfType<Nautilo_Lobby>();
  }
  // No range check: `index` must be a valid position in the carousel's items. The pointer is
  // borrowed from the list.
  LoopScrollItem* Item(Nautilo_Lobby& lobby, int index) {
    return lobby.loopScroll->items[static_cast<size_t>(index)].get();
  }
  int Loads(const std::string& scene) {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const std::string& s : loaded_) n += s == scene;
    return n;
  }
  // Records only loads reported after this call. Calling it once the lobby is open keeps the
  // lobby's own load out of the list.
  void CountLoads() {
    eng::SceneManager::sceneLoaded.Add([this](const std::string& name) { loaded_.push_back(name); });
  }
  std::vector<std::string> loaded_;
};

TEST_F(LobbySceneTest, ASideAnimalComesToTheMiddleAndTheMiddleOneOpensItsChapterOnce) {
  // A static, so a value left by an earlier test would decide which animal starts in the middle.
  // It is set before the lobby is built.
  nautilo::LoopScrollView::centerIndex = 0;
  Nautilo_Lobby* lobby = OpenLobby();
  ASSERT_NE(lobby, nullptr);
  CountLoads();
  EXPECT_EQ(Nautilo_Lobby::NarrationKey(*Item(*lobby, 8)), "narr_adventure");

  TapOn(*Item(*lobby, 1));  // the shark, at the right
  Frames(45);
  EXPECT_EQ(LoopScrollView::centerIndex, 1);
  EXPECT_TRUE(lobby->loopScroll->IsSettled());
  EXPECT_FALSE(eng::SceneManager::isLoading()) << "a side animal only comes to the middle";

  int shown = 0;
  auto* watch = eng::GameObject::Create("watch")->AddComponent<EveryFrame>();
  // Adds one for each frame in which the changer exists, even on an inactive object. `shown` is
  // captured by reference and is read after the taps.
  watch->fn = [&] { shown += eng::FindObjectOfType<nautilo::LoadingSpriteChanger>(true) != nullptr; };
  TapOn(*Item(*lobby, 1));
  // No Frames call separates the two taps or precedes the check of `shown`, so the frames it
  // counts are those the taps run themselves.
  TapOn(*Item(*lobby, 1));  // a child taps again at once
  EXPECT_TRUE(lobby->isOpeningGame());
  EXPECT_GT(shown, 0) << "the loading screen shows while the chapter loads";
  const std::vector<std::string> spoken = TrackClips("narration");
  ASSERT_FALSE(spoken.empty());
  // Only the newest clip matters, and a substring match accepts whatever surrounds the key in the
  // clip's name. The check for an empty list above keeps back() valid.
  EXPECT_NE(spoken.back().find("narr_shark"), std::string::npos) << spoken.back();
  const std::string shark = FirstSceneOf(nautilo::EGameType::Nautilo_Shark);
  ASSERT_TRUE(RunUntilScene(shark, 30 * 8)) << logs().Dump();
  // Exactly one, although the middle animal was tapped twice: the second tap must not start
  // another load.
  EXPECT_EQ(Loads(shark), 1);
  EXPECT_EQ(nautilo::GameSceneController::GetCurrentGameType(), nautilo::EGameType::Nautilo_Shark);
  EXPECT_FALSE(logs().Contains("refused")) << logs().Dump();
}

TEST_F(LobbySceneTest, SettingsTakeTheButtonsUntilClosedAndTheBackKeyGoesToTheTitle) {
  Nautilo_Lobby* lobby = OpenLobby();
  ASSERT_NE(lobby, nullptr);
  TapOn(*lobby->settingBtn);
  Frames(2);
  auto* panel = eng::FindObjectOfType<nautilo::SettingPanel>();
  ASSERT_NE(panel, nullptr);
  // With the panel open both lobby buttons must be off, so a tap cannot reach them behind it.
  EXPECT_FALSE(lobby->settingBtn->enabled());
  EXPECT_FALSE(lobby->xBtn->enabled());
  panel->Close();
  Frames(2);
  EXPECT_TRUE(lobby->settingBtn->enabled());

  EXPECT_TRUE(nautilo::BackKey::HandleBackKey());
  ASSERT_TRUE(RunUntilScene("Title", 10));
}

}  // namespace

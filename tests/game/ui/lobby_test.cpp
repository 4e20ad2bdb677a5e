// The app-wide operations shared by the title and the lobby: the quit and
// forced-update popups and the one door out of the app, the parental gate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/templates/guards/guard_templates.h"
#include "eng/scene/engine.h"
#include "eng/scene/world.h"
#include "eng/ui/button.h"
#include "eng/ui/rect_transform.h"
#include "game/core/game_manager.h"
#include "game/core/lobby.h"
#include "game/ui/parent_gate.h"
#include "game/ui/popup.h"
#include "popup_fixture.h"
#include "support/game/parent_gate_pass.h"
#include "support/game/recording_launcher.h"

namespace {

using nautilo::GameManager;
using nautilo::Lobby;

class LobbyTest : public popup_test::PopupTest {
protected:
  // The gate is built from a template, so the templates must be registered before a test asks for
  // one.
  LobbyTest() { nautilo::content::RegisterGuardTemplates(); }
  nautilo::Popup* OpenPopup() { return eng::FindObjectOfType<nautilo::Popup>(); }
  // Does not check for null or for the index, so a popup with that button must be open.
  void TapButton(nautilo::Popup* popup, int index) {
    TapOn(static_cast<const eng::RectTransform&>(popup->buttons[static_cast<size_t>(index)]->transform()));
  }
  // Collects the links the app asks to open, so a test can read them back.
  testing_support::RecordingLauncher opener_;
};

TEST_F(LobbyTest, ExitPopupPausesAndEveryWayOutResumes) {
  Lobby::OpenExitAppPopup();
  Frames(1);
  EXPECT_TRUE(GameManager::IsPause);
  nautilo::Popup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_GE(popup->buttonCount(), 2);
  TapButton(popup, 1);  // "no": back to the game
  // Gives the popup time to close before the state is checked.
  Frames(15);
  EXPECT_FALSE(GameManager::IsPause);
  EXPECT_FALSE(app().engine().quitRequested());

  Lobby::OpenExitAppPopup();
  Frames(1);
  TapButton(OpenPopup(), 0);
  Frames(15);
  EXPECT_TRUE(app().engine().quitRequested()) << logs().Dump();
  // The pause is lifted on the way out too, not only when the player stays.
  EXPECT_FALSE(GameManager::IsPause);
}

TEST_F(LobbyTest, LeavingTheAppWaitsForTheGateAndRunsOnce) {
  // Shared by all three requests, so the total also shows whether an earlier, abandoned callback
  // runs later.
  int left = 0;
  Lobby::AfterParentGate([&] { ++left; });
  Frames(1);
  auto* gate = eng::FindObjectOfType<nautilo::ParentGate>();
  ASSERT_NE(gate, nullptr);
  gate->Close();
  Frames(2);
  EXPECT_EQ(left, 0) << "closing the gate without passing never leaves";

  Lobby::AfterParentGate([&] { ++left; });
  Frames(1);
  ASSERT_TRUE(testing_support::PassParentGate(app()));
  Frames(2);
  // Still 1 after two requests: the callback of the closed gate was dropped, not run along with
  // the second.
  EXPECT_EQ(left, 1);
  EXPECT_EQ(eng::FindObjectOfType<nautilo::ParentGate>(), nullptr);

  GameManager::Pause();
  Lobby::AfterParentGate([&] { ++left; });
  EXPECT_EQ(eng::FindObjectOfType<nautilo::ParentGate>(), nullptr) << "no gate over a paused game";
  GameManager::Resume();
  // The request made while paused is refused outright; resuming does not bring it back.
  EXPECT_EQ(left, 1);
}

TEST_F(LobbyTest, ForcedUpdateLocksTheBackKeyAndOpensTheStorePageBehindTheGate) {
  Lobby::OpenForceUpdatePopup();
  Frames(1);
  EXPECT_TRUE(GameManager::ApplicationQuit);
  nautilo::Popup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  popup->ClosePopup();  // closed some other way than its quit button
  Frames(15);
  // Closing the popup leads to the gate, and no link may open before it is passed.
  EXPECT_TRUE(opener_.Links().empty());
  ASSERT_TRUE(testing_support::PassParentGate(app())) << logs().Dump();
  Frames(2);
  ASSERT_EQ(opener_.Links().size(), 1u);
  EXPECT_NE(opener_.Links()[0].find("com.example.nautilo"), std::string::npos) << opener_.Links()[0];
}

}  // namespace

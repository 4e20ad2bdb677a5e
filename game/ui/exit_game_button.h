#pragma once
// ExitGameButton: the exit button of chapter scenes (a component beside an
// eng::Button). A click pauses the game and asks "game_quit"; the game
// resumes however that popup closes. Its first button ("Yes") goes to the
// lobby with an interstitial ad request and destroys the exit button's own
// object, so it cannot be pressed twice on the way out.
// No settings. Main thread only.
#include "eng/scene/component.h"

namespace nautilo {

class ExitGameButton : public eng::Component {
public:
  ExitGameButton() { wantsUpdates_ = false; }

  static constexpr const char* QUIT_POPUP_KEY = "game_quit";

  void OnButtonClicked();

  // The way back to the lobby (with an ad request between the fades).
  static void GotoLobby();

protected:
  void Start() override;
};

}  // namespace nautilo

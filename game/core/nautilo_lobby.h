#pragma once
// Nautilo_Lobby: the lobby scene ("Lobby"). On its first frame it keeps or
// starts the main music, hides the banner, checks the internet, lays out
// the chapter carousel and fades in. A tap on a side animal brings it to
// the centre; a tap on the centre animal opens its chapter behind the
// loading screen (once: its button is switched off). The settings button
// opens the panel; the back key and the x button go back to the title.
// While the settings panel or a chapter load is open, the lobby's own
// buttons take no touches. Lives with the lobby scene. Main thread only.
#include <string>
#include <string_view>

#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "game/core/game_types.h"

namespace eng {
class Button;
}

namespace nautilo {

class LoopScrollItem;
class LoopScrollView;

class Nautilo_Lobby : public eng::Component {
public:
  Nautilo_Lobby() { wantsUpdates_ = false; }

  static constexpr float FADE_LOBBY_TO_LOBBY_TIME = 0.5f;
  static constexpr float FADE_LOBBY_TO_GAME_DELAY = 0.1f;
  static constexpr float FADE_LOBBY_TO_GAME_TIME = 2.0f;
  static constexpr const char* TITLE_SCENE = "Title";
  static constexpr const char* BGM_KEY = "bgm_main";

  eng::Handle<eng::Button> settingBtn;
  eng::Handle<eng::Button> xBtn;
  eng::Handle<LoopScrollView> loopScroll;

  // The narration key of a carousel item: "narr_" + its object's name in
  // lower case (Whale -> narr_whale).
  static std::string NarrationKey(const LoopScrollItem& item);
  static std::string NarrationKey(std::string_view itemName);

  void SetTouchEnability(bool enabled);
  void OpenGameLobby();
  void OpenGameLobbyWithFade();
  void PlayGame(EGameType gameName);
  void OnSelectAnimal(LoopScrollItem* item);
  void OpenSettings();
  void OpenTitleScene();
  void OnClickedBackKey();

  // A chapter load is under way (from the centre tap until the scene change).
  bool isOpeningGame() const { return openingGame_; }

protected:
  void Start() override;

private:
  bool openingGame_ = false;
};

}  // namespace nautilo

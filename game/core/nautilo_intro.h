#pragma once
// Nautilo_Intro: the title screen ("Title"). On its first frame it keeps
// or starts the main music, speaks the title, hides the banner, checks the
// internet, pops the title art in and fades the screen in. Its buttons
// accept touches once the server's start-up popups are dealt with
// (ServerManagerV2::AllOrderedResponseDone), at once when that already
// happened in this run. Play loads the lobby; the back key asks to quit.
// Lives with the title scene. Main thread only.
#include "eng/scene/component.h"
#include "eng/scene/object.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

namespace nautilo {

class Nautilo_Intro : public eng::Component {
public:
  Nautilo_Intro() { wantsUpdates_ = false; }

  static constexpr const char* LOBBY_SCENE = "Lobby";
  static constexpr const char* BGM_KEY = "bgm_main";
  static constexpr const char* TITLE_NARRATION_KEY = "narr_title";

  eng::Handle<eng::GameObject> appTitle;
  eng::Handle<eng::Button> settingBtn;
  eng::Handle<eng::Button> moreAppBtn;
  eng::Handle<eng::Button> playBtn;
  eng::Handle<eng::Button> moreAppV2Button;
  eng::Handle<eng::Button> youtubeButton;

  // The settings, play, more-apps and video buttons (not the older
  // more-apps button) take touches or not.
  void SetTouchEnability(bool enabled);
  void GetSetTouchEnability();
  void OpenSettings();
  void GotoMoreApp();
  void GotoMoreAppV2();
  void GotoYoutube();
  void OpenLobbyScene();
  void OnClickedBackKey();

protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace nautilo

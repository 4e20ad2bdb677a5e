/*
 * Starts the title screen and decides when its buttons may be used. Awake locks them, and they
 * open by one of two ways: Start reads isPopupOnece, or the AllOrderedResponseDone event,
 * subscribed in OnEnable, calls GetSetTouchEnability. The other button and back key handlers pass
 * straight on to Lobby, while OpenLobbyScene loads the next scene itself.
 */
#include "game/core/nautilo_intro.h"

#include "eng/scene/game_object.h"
#include "eng/scene/scene_manager.h"
#include "eng/tween/tween.h"
#include "eng/ui/button.h"
#include "game/audio/audio_controller.h"
#include "game/core/lobby.h"
#include "game/core/util.h"
#include "game/core/velmo_extension_method.h"
#include "game/native/admob_controller.h"
#include "game/server/server_manager_v2.h"

namespace nautilo {

using Velmo::Module::Server::ServerManagerV2;

void Nautilo_Intro::SetTouchEnability(bool enabled) {
  for (const eng::Handle<eng::Button>* b : {&settingBtn, &playBtn, &moreAppV2Button, &youtubeButton})
    if (eng::Button* button = b->get()) button->set_enabled(enabled);
}

void Nautilo_Intro::GetSetTouchEnability() { SetTouchEnability(true); }

void Nautilo_Intro::OpenSettings() { Lobby::OpenSettingUI(); }
void Nautilo_Intro::GotoMoreApp() { Lobby::GotoMoreApp(); }
void Nautilo_Intro::GotoMoreAppV2() { Lobby::GotoMoreAppV2(); }
void Nautilo_Intro::GotoYoutube() { Lobby::GotoYoutube(); }

void Nautilo_Intro::OpenLobbyScene() {
  // Locked first, so a second tap on play cannot ask for the scene again.
  SetTouchEnability(false);
  eng::SceneManager::LoadScene(LOBBY_SCENE);
}

void Nautilo_Intro::OnClickedBackKey() { Lobby::OpenExitAppPopup(); }

void Nautilo_Intro::Awake() {
  // Nothing is touchable before the start-up below has decided.
  SetTouchEnability(false);
}

void Nautilo_Intro::Start() {
  if (AudioController* audio = AudioController::Instance()) {
    // Coming back from the lobby the music goes on without a restart.
    if (audio->CurrentBGMKey() != BGM_KEY) audio->PlayClipByKey(BGM_KEY);
    audio->PlayClipByKey(TITLE_NARRATION_KEY);
  }
  AdmobController::HideBannerAds();
  StartTask(Util::CCheckInternetConnection([](bool connected) {
    if (!connected) Lobby::OpenInternetDisconnectedPopup();
  }));
  ServerManagerV2* server = ServerManagerV2::Instance();
  // Set before InitNotice: should the event open the buttons during that call, this line can no
  // longer lock them again.
  SetTouchEnability(server->isPopupOnece);
  server->InitNotice();

  if (eng::GameObject* title = appTitle.get()) {
    // The title has to start at zero for the bounce to grow it from nothing to full size.
    title->transform().set_localScale({0, 0, 1});
    eng::Tween::Scale(title->transform(), 1.0f, 1.0f).SetEase(eng::Ease::OutBounce);
    VelmoExtensionMethod::ScaleAnimation(title->transform());
  }
  Util::Instance()->FadeIn(Util::DEFAULT_FADE_TIME);
  server->LogShowRequest(1, 0, 0, 0, "");
}

void Nautilo_Intro::OnEnable() {
  // Paired with the Remove in OnDisable, so the event does not call a disabled screen.
  ServerManagerV2::Instance()->AllOrderedResponseDone.Add(this, &Nautilo_Intro::GetSetTouchEnability);
}

void Nautilo_Intro::OnDisable() {
  if (ServerManagerV2* server = ServerManagerV2::Instance())
    server->AllOrderedResponseDone.Remove(this, &Nautilo_Intro::GetSetTouchEnability);
}

}  // namespace nautilo

/*
 * Runs the lobby from its first frame to the change of scene. A tapped item goes to
 * OnSelectAnimal, which either moves the carousel's shared centre or starts a chapter through
 * PlayGame. PlayGame sets openingGame_, and from then on item taps and the back key are ignored;
 * the flag is cleared only when the load does not start. The settings and x buttons do not look at
 * the flag, so they are switched off beside it.
 */
#include "game/core/nautilo_lobby.h"

#include <cctype>
#include <memory>

#include "eng/core/log.h"
#include "eng/scene/game_object.h"
#include "eng/scene/scene_manager.h"
#include "eng/tween/tweens.h"
#include "eng/ui/button.h"
#include "game/audio/audio_controller.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_scene_controller.h"
#include "game/core/loading.h"
#include "game/core/lobby.h"
#include "game/core/loop_scroll_item.h"
#include "game/core/loop_scroll_view.h"
#include "game/core/util.h"
#include "game/native/admob_controller.h"
#include "game/ui/setting_panel.h"

namespace nautilo {

std::string Nautilo_Lobby::NarrationKey(std::string_view itemName) {
  std::string key = "narr_";
  // The cast matters for names with bytes outside ASCII: a negative char passed to tolower is
  // undefined behaviour.
  for (char c : itemName) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

std::string Nautilo_Lobby::NarrationKey(const LoopScrollItem& item) { return NarrationKey(item.gameObject().name()); }

void Nautilo_Lobby::SetTouchEnability(bool enabled) {
  for (const eng::Handle<eng::Button>* b : {&settingBtn, &xBtn})
    if (eng::Button* button = b->get()) button->set_enabled(enabled);
}

void Nautilo_Lobby::OpenGameLobby() {
  SetTouchEnability(true);
  Util::Instance()->FadeIn(Util::DEFAULT_FADE_TIME);
}

void Nautilo_Lobby::OpenGameLobbyWithFade() {
  SetTouchEnability(false);
  // The fade ends later, when this lobby may be gone; the handle then gives null and the callback
  // does nothing.
  const eng::Handle<Nautilo_Lobby> self(this);
  Util::Instance()->FadeOut(FADE_LOBBY_TO_LOBBY_TIME, [self] {
    if (Nautilo_Lobby* lobby = self.get()) lobby->OpenGameLobby();
  });
}

void Nautilo_Lobby::Start() {
  if (AudioController* audio = AudioController::Instance(); audio && audio->CurrentBGMKey() != BGM_KEY)
    audio->PlayClipByKey(BGM_KEY);
  AdmobController::HideBannerAds();
  StartTask(Util::CCheckInternetConnection([](bool connected) {
    if (!connected) Lobby::OpenInternetDisconnectedPopup();
  }));
  // Laid out before the fade-in, so the row is in place when the screen becomes visible.
  if (LoopScrollView* scroll = loopScroll.get()) scroll->InitScrollItem();
  OpenGameLobby();
}

void Nautilo_Lobby::OnSelectAnimal(LoopScrollItem* item) {
  if (!item || openingGame_) return;
  // A side item only becomes the new centre here; LoopScrollView::Update notices the change and
  // slides the row.
  if (item->index != LoopScrollView::centerIndex) {
    LoopScrollView::centerIndex = item->index;
    return;
  }
  // Has to come before PlayGame, which switches the buttons on again when nothing starts; the
  // other way round this one would stay off.
  if (auto* button = item->GetComponent<eng::Button>()) button->set_enabled(false);
  // The carousel follows the order of the chapters: item 0 opens kFirstChapter, item 2 the value
  // two above it.
  PlayGame(static_cast<EGameType>(item->index + kFirstChapter));
  if (AudioController* audio = AudioController::Instance()) audio->PlayClipByKey(NarrationKey(*item));
}

void Nautilo_Lobby::PlayGame(EGameType gameName) {
  Loading::ShowLoading();
  SetTouchEnability(false);
  openingGame_ = true;
  eng::Log::Info("Nautilo_Lobby: PlayGame " + std::to_string(static_cast<int>(gameName)));
  // The callbacks capture nothing of the lobby, so they do not depend on its life. The screen
  // fades out first, and sounds and tweens end before the loaded game is activated, so that
  // KillAll cannot hit tweens the new scene starts.
  const bool started = GameSceneController::LoadGame(gameName, [] {
    Loading::HideLoading();
    Util::Instance()->FadeOut(FADE_LOBBY_TO_GAME_TIME, [] {
      SoundManager::Instance()->StopAllSounds();
      eng::Tweens::KillAll();
      GameSceneController::ActivateCurrentLoadedGame();
      Util::Instance()->DelayCallback(FADE_LOBBY_TO_GAME_DELAY,
                                      [] { Util::Instance()->FadeIn(FADE_LOBBY_TO_GAME_TIME); });
    });
  });
  if (started) return;
  // Nothing will load (refused or not configured): give the lobby back.
  Loading::HideLoading();
  openingGame_ = false;
  SetTouchEnability(true);
  // The item that was tapped is not known here, so the buttons of the whole row are switched on.
  if (LoopScrollView* scroll = loopScroll.get())
    for (const eng::Handle<LoopScrollItem>& h : scroll->items)
      if (LoopScrollItem* item = h.get())
        if (auto* button = item->GetComponent<eng::Button>()) button->set_enabled(true);
}

void Nautilo_Lobby::OpenSettings() {
  SetTouchEnability(false);
  eng::GameObject* opened = Lobby::OpenSettingUI();
  if (auto* panel = opened ? opened->GetComponent<SettingPanel>() : nullptr) {
    const eng::Handle<Nautilo_Lobby> self(this);
    panel->onClosed = [self] {
      if (Nautilo_Lobby* lobby = self.get()) lobby->SetTouchEnability(true);
    };
  }
}

void Nautilo_Lobby::OpenTitleScene() {
  SetTouchEnability(false);
  eng::SceneManager::LoadScene(TITLE_SCENE);
}

void Nautilo_Lobby::OnClickedBackKey() {
  if (!openingGame_) OpenTitleScene();
}

}  // namespace nautilo

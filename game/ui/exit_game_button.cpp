/*
 * Asks for confirmation before leaving a chapter, with the game paused meanwhile. Start hooks
 * OnButtonClicked to the button beside it; the click pauses, opens the popup and hangs the resume
 * on the popup's destruction.
 */
#include "game/ui/exit_game_button.h"

#include "eng/core/log.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "eng/ui/button.h"
#include "game/core/game_manager.h"
#include "game/core/game_scene_controller.h"
#include "game/ui/popup.h"
#include "game/ui/popup_controller.h"

namespace nautilo {

void ExitGameButton::Start() {
  if (auto* button = GetComponent<eng::Button>()) {
    button->onClick.Add(this, &ExitGameButton::OnButtonClicked);
    return;
  }
  eng::Log::Error("ExitGameButton on '" + gameObject().name() + "' has no eng::Button to listen to");
}

void ExitGameButton::OnButtonClicked() {
  GameManager::Pause();
  Popup* popup = nullptr;
  try {
    popup = PopupController::GetPopupByKey("game_quit");
  } catch (...) {
    // No popup to close: a pause left on here would freeze the chapter.
    GameManager::Resume();
    throw;
  }
  popup->onPopupDestroyed.Add([] { GameManager::Resume(); });
  // The popup can outlive this object, hence the handle.
  popup->SetButtonAction(0, [self = eng::Handle<eng::GameObject>(&gameObject())] {
    // Resumes before the scene change without relying on the popup's destruction, which calls
    // Resume again.
    GameManager::Resume();
    GotoLobby();
    if (eng::GameObject* go = self.get()) eng::Destroy(go);
  });
}

void ExitGameButton::GotoLobby() { GameSceneController::GotoLobby(true); }

}  // namespace nautilo

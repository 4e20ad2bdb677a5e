#include "game/core/lobby.h"

#include <memory>
#include <utility>

#include "eng/app/link_opener.h"
#include "eng/core/device.h"
#include "eng/core/log.h"
#include "eng/scene/engine.h"
#include "eng/scene/game_object.h"
#include "game/core/build_settings.h"
#include "game/core/game_manager.h"
#include "game/native/native_manager.h"
#include "game/server/server_manager.h"
#include "game/ui/parent_gate.h"
#include "game/ui/popup.h"
#include "game/ui/popup_controller.h"
#include "game/ui/setting_panel.h"
#include "game/ui/web_view.h"

namespace nautilo {

void Lobby::QuitApp() {
  eng::Log::Info("Lobby: quitting the app");
  if (eng::Engine::HasCurrent()) eng::Engine::Current().RequestQuit();
}

void Lobby::OpenExitAppPopup() {
  GameManager::Pause();
  Popup* popup = nullptr;
  try {
    popup = PopupController::GetPopupByKey(EXIT_POPUP_KEY);
  } catch (...) {
    // No popup to close: a pause left on here would freeze the game.
    GameManager::Resume();
    throw;
  }
  popup->SetButtonAction(0, [] { QuitApp(); });
  popup->onPopupDestroyed.Add([] { GameManager::Resume(); });
}

void Lobby::OpenForceUpdatePopup() {
  Popup* popup = PopupController::GetPopupByKey(FORCE_UPDATE_POPUP_KEY);
  popup->SetButtonAction(0, [] { QuitApp(); });
  GameManager::ApplicationQuit = true;
  popup->onPopupDestroyed.Add([] {
    // The app quits at the end of this frame when the popup closed through
    // its quit button; nothing more to show then.
    if (eng::Engine::HasCurrent() && eng::Engine::Current().quitRequested()) return;
    OpenAppStorePage();
  });
}

void Lobby::OpenInternetDisconnectedPopup() {
  PopupController::GetPopupByKey(NO_INTERNET_POPUP_KEY)->SetButtonAction(0, [] { QuitApp(); });
}

eng::GameObject* Lobby::OpenSettingUI() {
  SettingPanel* panel = SettingPanel::CreateSettingPanel();
  return panel ? &panel->gameObject() : nullptr;
}

ParentGate* Lobby::CreateParentGate(std::function<void()> success, std::function<void()> onClosed) {
  return ParentGate::CreateParentGate(std::move(success), std::move(onClosed));
}

void Lobby::AfterParentGate(std::function<void()> leave) {
  if (!leave) return;
  // The gate reports success, then closes; the action runs once either way.
  auto pending = std::make_shared<std::function<void()>>(std::move(leave));
  ParentGate* gate = CreateParentGate(
      [pending] {
    if (!*pending) return;
    auto run = std::move(*pending);
    *pending = nullptr;
    run();
      },
      nullptr);
  if (!gate) eng::Log::Warning("Lobby: the parental gate could not open; the app is not left");
}

void Lobby::OpenAppStorePage() {
  const BuildSettings& s = BuildSettings::Current();
  const bool android = eng::DeviceFacts::Current().platform == eng::Platform::Android;
  // Without a numeric store id the package page is the only address there is.
  std::string page = android || s.appStoreId == 0 ? s.StorePageForPackage(s.packageId) : s.StorePageForAppStoreId();
  AfterParentGate([page] { eng::LinkOpener::Open(page); });
}

void Lobby::GotoMoreApp() {
  using Velmo::Module::Server::ServerManager;
  if (!ServerManager::isLoaded) return;
  std::string package = ServerManager::Instance()->packageName();
  AfterParentGate([package] { Velmo::Module::Native::NativeManager::NativeBridge()->MoreApp(package); });
}

void Lobby::OpenPrivacy() {
  AfterParentGate([] { nautilo::OpenPrivacy(); });
}

}  // namespace nautilo

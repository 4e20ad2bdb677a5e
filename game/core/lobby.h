#pragma once
// Lobby: the app-wide operations that the title and the lobby share: the
// quit and forced-update popups, the settings panel, the parental gate, and
// every way out of the app (store pages, the privacy page, the promotion
// links). Everything that leaves the app goes through the parental gate
// first (AfterParentGate), as the store rules for children's apps require.
//
// All static; no state of its own beyond what the templates keep. The
// promotion links GotoMoreAppV2 and GotoYoutube live with the server client
// (game/server), which they read. Main thread only.
#include <functional>

namespace eng {
class GameObject;
}

namespace nautilo {

class ParentGate;

class Lobby {
public:
  static constexpr const char* EXIT_POPUP_KEY = "game_quit";
  static constexpr const char* FORCE_UPDATE_POPUP_KEY = "force_update";
  static constexpr const char* NO_INTERNET_POPUP_KEY = "internet_disconnected";

  // Pauses the game and asks "game_quit"; its first button quits the app.
  // The game resumes however the popup closes.
  static void OpenExitAppPopup();
  // "force_update": its first button quits; the back key is ignored from
  // now on. When it closes, this app's store page opens (behind the gate).
  static void OpenForceUpdatePopup();
  // "internet_disconnected", whose first button quits the app (the title
  // and the lobby open it when their internet check fails).
  static void OpenInternetDisconnectedPopup();
  // A new settings panel in the active scene (its root object).
  static eng::GameObject* OpenSettingUI();
  // A new parental gate; `success` runs when it is passed, `onClosed` when
  // it closes (after `success` on a pass). nullptr while the game is paused.
  static ParentGate* CreateParentGate(std::function<void()> success, std::function<void()> onClosed);

  // Runs `leave` once a parent has passed the gate; nothing when the gate is
  // closed without passing (or cannot open). The one door out of the app.
  static void AfterParentGate(std::function<void()> leave);

  // This app's page in the platform's store (package page on Android, the
  // numeric-id page elsewhere), behind the gate.
  static void OpenAppStorePage();
  // The older more-apps button: the legacy client's package, when loaded.
  static void GotoMoreApp();
  // The newer more-apps and video-channel buttons (game/server).
  static void GotoMoreAppV2();
  static void GotoYoutube();
  // The privacy policy page of the current language, behind the gate.
  static void OpenPrivacy();

  // Ends the app at the end of this frame (the quit buttons).
  static void QuitApp();
};

}  // namespace nautilo

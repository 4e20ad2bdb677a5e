#pragma once
// GameManager: the current language (chosen at start-up, stored in the
// preferences, changed by the settings panel) and the pause state of the
// game. All its state is static; the component exists so the manager has
// its object like every other run-long manager.
// Not a lifecycle hook: pausing here is a game decision (the quit popup,
// the exit button), not the app going to the background.
// Static events: handlers bound to a component end with it; plain handlers
// stay for the run, so remove them. Main thread only.
#include "eng/event/event.h"
#include "game/core/game_types.h"
#include "game/core/run_long.h"
#include "game/core/singleton.h"

namespace nautilo {

class GameManager : public PersistentSingleton<GameManager> {
public:
  GameManager() { wantsUpdates_ = false; }

  // The current language. Writing it changes the value only: no store, no
  // event (language changes by the user go through SetLanguage).
  static inline RunLong<ELanguage> Language{ELanguage::Korean};
  // True between Pause and Resume (not counted: one Resume ends any number of Pauses).
  static inline RunLong<bool> IsPause{false};
  // Set once a popup whose only way out is quitting is showing; the back key
  // ignores presses while it is set.
  static inline RunLong<bool> ApplicationQuit{false};

  static inline RunLong<eng::Event<ELanguage>> onLanguageChanged{"GameManager.onLanguageChanged"};
  static inline RunLong<eng::Event<>> onPaused{"GameManager.onPaused"};
  static inline RunLong<eng::Event<>> onResumed{"GameManager.onResumed"};

  // Sets Language, stores it under "language_prefs", raises onLanguageChanged.
  static void SetLanguage(ELanguage lang);
  // The stored language, or (first run, or a stored value that is no
  // language) Korean on a Korean device and English on any other.
  static void LoadPreviousLanguage();
  // Whether the device's language is Korean ("ko", "ko-KR"...).
  static bool SystemLanguageIsKorean();

  // Time scale 0, every effect and narration paused, then the music, the
  // pointer source's object made inactive (no touch reaches the game); onPaused.
  static void Pause();
  // Time scale 1, every effect and narration resumed, then the music, the
  // pointer source active again; onResumed.
  static void Resume();
};

}  // namespace nautilo

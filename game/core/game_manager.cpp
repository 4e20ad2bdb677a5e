#include "game/core/game_manager.h"

#include <string>

#include "eng/core/device.h"
#include "eng/core/log.h"
#include "eng/core/time.h"
#include "eng/prefs/prefs.h"
#include "game/audio/sound_manager.h"
#include "game/core/player_prefs_keys.h"
#include "game/input/input_controller.h"

namespace nautilo {

namespace {

bool IsLanguage(int value) {
  return value == static_cast<int>(ELanguage::Korean) || value == static_cast<int>(ELanguage::English);
}

}  // namespace

bool GameManager::SystemLanguageIsKorean() { return eng::DeviceFacts::Current().systemLanguage.rfind("ko", 0) == 0; }

void GameManager::SetLanguage(ELanguage lang) {
  Language = lang;
  eng::Preferences::Current().SetInt(PlayerPrefsKeys::languagePrefs, static_cast<int>(lang));
  onLanguageChanged->Invoke(lang);
}

void GameManager::LoadPreviousLanguage() {
  if (eng::Preferences::Current().HasKey(PlayerPrefsKeys::languagePrefs)) {
    const int stored = eng::Preferences::Current().GetInt(PlayerPrefsKeys::languagePrefs, -1);
    if (IsLanguage(stored)) {
      SetLanguage(static_cast<ELanguage>(stored));
      return;
    }
    // Every language lookup would fall through to an arbitrary branch with
    // such a value; choose again as on a first run, which also repairs it.
    eng::Log::Warning(std::string("\"") + PlayerPrefsKeys::languagePrefs + "\" holds " + std::to_string(stored) +
                      ", which is no language; choosing the device's language again");
  }
  SetLanguage(SystemLanguageIsKorean() ? ELanguage::Korean : ELanguage::English);
}

void GameManager::Pause() {
  IsPause = true;
  eng::Time::setTimeScale(0);
  SoundManager* sound = SoundManager::Instance();
  sound->PauseAllSounds();
  sound->PauseBGM();
  // No touch reaches the game while paused; the controller releases, on
  // resume, every touch that ended in between.
  InputController::Instance()->gameObject().SetActive(false);
  onPaused->Invoke();
}

void GameManager::Resume() {
  IsPause = false;
  eng::Time::setTimeScale(1);
  SoundManager* sound = SoundManager::Instance();
  sound->ResumeAllSounds();
  sound->ResumeBGM();
  InputController::Instance()->gameObject().SetActive(true);
  onResumed->Invoke();
}

}  // namespace nautilo

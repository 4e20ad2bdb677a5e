/*
 * Shows and changes the sound, music and language settings without keeping a copy of them. Clicks
 * go to the sound manager or the game manager, and the switches and the label are then set from
 * what those report. Start connects the buttons and draws the first state, while the language
 * subscription is held only between enable and disable.
 */
#include "game/ui/setting_panel.h"

#include <vector>

#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "eng/ui/button.h"
#include "eng/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/core/data_manager.h"
#include "game/core/game_manager.h"
#include "game/core/lobby.h"
#include "game/ui/on_off_switch.h"
#include "game/ui/template_instance.h"

namespace nautilo {

SettingPanel* SettingPanel::CreateSettingPanel(std::function<void()> closed) {
  SettingPanel* panel = InstantiateTemplate<SettingPanel>(TEMPLATE_PATH, "SettingPanel");
  panel->onClosed = std::move(closed);
  return panel;
}

void SettingPanel::Start() {
  UpdateUI();
  for (const eng::Handle<eng::Button>* b : {&soundBtn, &bgmBtn, &languageBtn, &privacyBtn, &darkBtn}) {
    eng::Button* button = b->get();
    if (!button) continue;
    // Each listener keeps its own handle to tell which button it serves. If that button is gone,
    // get() yields null and OnButtonClicked returns at once.
    const eng::Handle<eng::Button> which = *b;
    button->onClick.Add([this, which] { OnButtonClicked(which.get()); }, this);
  }
  if (eng::GameObject* box = languageObj.get()) {
    const std::vector<eng::Button*> choices = box->GetComponentsInChildren<eng::Button>(true);
    // The language is the button's position cast to ELanguage, so the order of the buttons in the
    // box must match the enum; buttons after the second get no listener.
    for (size_t i = 0; i < choices.size() && i < 2; ++i) {
      const ELanguage language = static_cast<ELanguage>(i);
      choices[i]->onClick.Add([this, language] { TryChangeLanguage(language); }, this);
    }
  }
  if (eng::Button* close = closeBtn.get()) close->onClick.Add(this, &SettingPanel::Close);
  // The subscription reports later changes only, so the current language is drawn once here.
  UpdateLanguage(GameManager::Language);
}

void SettingPanel::OnEnable() {
  languageSubscription_ = GameManager::onLanguageChanged->Add(this, &SettingPanel::UpdateLanguage);
}

void SettingPanel::OnDisable() {
  // 0 means no subscription; resetting it below keeps a repeated disable from removing anything
  // twice.
  if (languageSubscription_ != 0) GameManager::onLanguageChanged->Remove(languageSubscription_);
  languageSubscription_ = 0;
}

void SettingPanel::UpdateUI() {
  SoundManager* sound = SoundManager::Instance();
  // The switches mean "on" where the sound manager stores "muted", hence the negation.
  if (OnOffSwitch* s = soundSwitch.get()) s->SetEnabled(!sound->IsMuteSound());
  if (OnOffSwitch* s = bgmSwitch.get()) s->SetEnabled(!sound->IsMuteBgm());
}

void SettingPanel::UpdateLanguage(ELanguage language) {
  if (eng::Text* label = languageText.get()) label->set_text(DataManager::GetWord(CUR_LANGUAGE_KEY, language));
}

void SettingPanel::TryChangeLanguage(ELanguage language) {
  if (eng::GameObject* box = languageObj.get()) box->SetActive(false);
  // The label is not written here; it follows through the onLanguageChanged subscription.
  GameManager::SetLanguage(language);
}

void SettingPanel::OnButtonClicked(eng::Button* button) {
  if (!button) return;
  SoundManager* sound = SoundManager::Instance();
  if (button == soundBtn.get()) {
    sound->IsMuteSound() ? sound->UnMuteSound() : sound->MuteSound();
    UpdateUI();
  } else if (button == bgmBtn.get()) {
    sound->IsMuteBgm() ? sound->UnMuteBGM() : sound->MuteBGM();
    UpdateUI();
  } else if (button == languageBtn.get()) {
    if (eng::GameObject* box = languageObj.get()) box->SetActive(!box->activeSelf());
  } else if (button == darkBtn.get()) {
    if (eng::GameObject* box = languageObj.get()) box->SetActive(false);
  } else if (button == privacyBtn.get()) {
    Lobby::OpenPrivacy();
  }
}

void SettingPanel::Close() {
  if (closed_) return;
  // Set before the callback, so an onClosed that calls Close again returns at once and does not
  // run twice.
  closed_ = true;
  if (onClosed) onClosed();
  eng::Destroy(&gameObject());
}

}  // namespace nautilo

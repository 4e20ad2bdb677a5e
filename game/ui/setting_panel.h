#pragma once
// SettingPanel: the settings panel for parents (template "Settings"):
// effect sounds and music on or off (the sound manager's mute switches,
// which last for the run only), the language (stored; every language-
// dependent label and picture on screen follows at once, this panel's
// included) and the privacy policy page. The language box (languageObj)
// opens from the language button; its buttons stand for Korean (first) and
// English (second), and the dimmed backdrop (darkBtn) closes it.
//
// Lives from its creation until Close(), which calls onClosed and destroys
// the panel. Works while the game is paused (nothing waits on game time).
// Main thread only.
#include <functional>

#include "eng/event/event.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "game/core/game_types.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

namespace nautilo {

class OnOffSwitch;

class SettingPanel : public eng::Component {
public:
  SettingPanel() { wantsUpdates_ = false; }

  static constexpr const char* TEMPLATE_PATH = "Settings";
  // Word key of the current language's name.
  static constexpr const char* CUR_LANGUAGE_KEY = "cur_language";

  eng::Handle<eng::Button> darkBtn;
  eng::Handle<eng::Button> soundBtn;
  eng::Handle<eng::Button> bgmBtn;
  eng::Handle<eng::Button> languageBtn;
  eng::Handle<eng::Button> privacyBtn;
  // The panel's close button (wired to Close).
  eng::Handle<eng::Button> closeBtn;
  eng::Handle<eng::GameObject> languageObj;
  eng::Handle<eng::Text> languageText;
  eng::Handle<OnOffSwitch> soundSwitch;
  eng::Handle<OnOffSwitch> bgmSwitch;
  // Set by the opener; called when the panel closes.
  std::function<void()> onClosed;

  // A new panel in the active scene with `closed` as its onClosed.
  static SettingPanel* CreateSettingPanel(std::function<void()> closed = nullptr);

  // The switches show the sound manager's mute states.
  void UpdateUI();
  // languageText = the name of `language` (word "cur_language").
  void UpdateLanguage(ELanguage language);
  // Hides the language box, then GameManager::SetLanguage.
  void TryChangeLanguage(ELanguage language);
  void OnButtonClicked(eng::Button* button);
  void Close();

protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  eng::Subscription languageSubscription_ = 0;
  bool closed_ = false;
};

}  // namespace nautilo

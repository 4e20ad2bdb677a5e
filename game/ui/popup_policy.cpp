/*
 * Holds the player on a screen until two ticks are set, then moves on to the next scene. Awake
 * settles the page addresses, and Start counts the ticks and connects the widgets. After that each
 * toggle change adjusts the shared count, which alone decides whether the confirm button can be
 * pressed.
 */
#include "game/ui/popup_policy.h"

#include "eng/prefs/prefs.h"
#include "eng/scene/game_object.h"
#include "eng/scene/scene_manager.h"
#include "eng/tween/tween.h"
#include "eng/ui/button.h"
#include "eng/ui/toggle.h"
#include "game/core/build_settings.h"
#include "game/core/game_manager.h"
#include "game/core/lobby.h"
#include "game/core/player_prefs_keys.h"
#include "game/ui/web_view.h"

namespace nautilo {

// Addresses already set on the instance win; only empty ones are filled from the build settings.
void PopupPolicy::Awake() {
  const BuildSettings& settings = BuildSettings::Current();
  if (serviceUrlKor.empty()) serviceUrlKor = settings.TermsPage(false);
  if (serviceUrlEng.empty()) serviceUrlEng = settings.TermsPage(true);
  if (policyUrlKor.empty()) policyUrlKor = settings.PrivacyPolicyPage(false);
  if (policyUrlEng.empty()) policyUrlEng = settings.PrivacyPolicyPage(true);
}

// Every connection below is bound to this component, so they all end when
// it is destroyed, even if the widgets live on.
void PopupPolicy::Start() {
  // Counted from what the ticks show now, so the count and the ticks agree.
  _toggleOnCount = 0;
  for (const eng::Handle<eng::Toggle>* t : {&service, &policy}) {
    eng::Toggle* toggle = t->get();
    if (!toggle) continue;
    if (toggle->isOn()) ++_toggleOnCount;
    toggle->onValueChanged.Add(this, &PopupPolicy::OnValueChangeToggle);
  }
  // Evaluated at each click, so a language change while the screen is open selects the other page.
  const auto english = [] { return GameManager::Language == ELanguage::English; };
  if (eng::Button* b = serviceRead.get())
    b->onClick.Add([this, english] { OpenURL(english() ? serviceUrlEng : serviceUrlKor); }, this);
  if (eng::Button* b = policyRead.get())
    b->onClick.Add([this, english] { OpenURL(english() ? policyUrlEng : policyUrlKor); }, this);
  if (eng::Button* ok = btnOk.get()) {
    ok->onClick.Add(this, &PopupPolicy::OnButtonOk);
    ok->set_interactable(_toggleOnCount == 2);
  }
}

void PopupPolicy::OpenURL(const std::string& url) {
  // The action owns a copy of the address and needs neither this component nor the caller's string
  // when it runs.
  Lobby::AfterParentGate([url] { OpenWebView(url); });
}

void PopupPolicy::OnValueChangeToggle(bool isOn) {
  // Counts changes, not states, so it relies on one call per real change: 1 to 2 enables the
  // button, 2 to 1 disables it.
  _toggleOnCount += isOn ? 1 : -1;
  if (eng::Button* ok = btnOk.get()) ok->set_interactable(_toggleOnCount == 2);
}

void PopupPolicy::OnButtonOk() {
  if (_clicked) return;
  _clicked = true;
  // Stored before the animation starts, so the acceptance does not depend on the tween finishing.
  eng::Preferences::Current().SetInt(VelmoPlayerPrefsKeys::privacyPolicy, 1);
  eng::Button* ok = btnOk.get();
  if (!ok) {
    eng::SceneManager::LoadScene(nextScene);
    return;
  }
  // Copied, so the completion callback does not touch this component, which could be gone by then.
  const std::string next = nextScene;
  eng::Tween::Scale(ok->transform(), OK_SCALE, OK_SCALE_TIME).OnComplete([next] {
    eng::SceneManager::LoadScene(next);
  });
}

}  // namespace nautilo

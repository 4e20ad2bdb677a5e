#pragma once
// PopupPolicy: the policy screen (scene "Policy"), shown before the first
// title screen until a parent has accepted the terms of service and the
// privacy policy. Both ticks start off; confirm (btnOk) can be pressed only
// while both are on. The first confirm stores "privacyPolicy" = 1, swells
// the button and then loads nextScene; later confirms do nothing. The two
// read buttons open the pages in the current language (English for
// English, Korean otherwise) through the native web view.
// The page addresses are build settings, read when the screen is created.
// Main thread only.
#include <string>

#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"

namespace eng {
class Button;
class Toggle;
}  // namespace eng

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct PopupPolicySettings {
  // The pages (empty: the build settings' at creation).
  std::string serviceUrlKor, serviceUrlEng, policyUrlKor, policyUrlEng;
  // The scene the accepted screen goes on to: the title.
  std::string nextScene = "Title";
};

class PopupPolicy : public eng::WithSettings<eng::Component, PopupPolicySettings> {
public:
  PopupPolicy() { wantsUpdates_ = false; }

  static constexpr float OK_SCALE = 1.1f;
  static constexpr float OK_SCALE_TIME = 0.2f;

  eng::Handle<eng::Toggle> service;
  eng::Handle<eng::Toggle> policy;
  eng::Handle<eng::Button> serviceRead;
  eng::Handle<eng::Button> policyRead;
  eng::Handle<eng::Button> btnOk;

  void OpenURL(const std::string& url);
  void OnValueChangeToggle(bool isOn);
  void OnButtonOk();

  int toggleOnCount() const { return _toggleOnCount; }

protected:
  void Awake() override;
  void Start() override;

private:
  int _toggleOnCount = 0;
  bool _clicked = false;
};

}  // namespace nautilo

#pragma once
// ChangeByLanguage: base of components that follow the current language
// (GameManager::Language). While enabled it listens to
// GameManager::onLanguageChanged; on every enable it also brings itself up
// to date at once, so a label is right from the moment it shows and an
// object that was inactive during a change catches up when it comes back.
//
// Nothing else writes: a text or picture that code sets while the component
// is enabled stays until the next enable or language change. So a builder
// sets the settings (key, sprites) before the object is active (templates
// build on an inactive shelf), or calls UpdateByLanguage itself.
// Not a timer or a poller. Main thread only.
#include <string>

#include "eng/event/event.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"
#include "game/core/game_types.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct ChangeByLanguageSettings {
  // Word key (serialized setting), used by TextByLanguage.
  std::string key;
};

class ChangeByLanguage : public eng::WithSettings<eng::Component, ChangeByLanguageSettings> {
public:
  // Shows the object's content in `language`.
  virtual void UpdateByLanguage(ELanguage language) = 0;

protected:
  ChangeByLanguage() { wantsUpdates_ = false; }
  // Subclasses that override these must call the base.
  void OnEnable() override;
  void OnDisable() override;

private:
  eng::Subscription subscription_ = 0;
};

}  // namespace nautilo

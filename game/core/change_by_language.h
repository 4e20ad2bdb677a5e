#pragma once
// ChangeByLanguage: base of components that follow the current language
// (GameManager::Language). While enabled it listens to
// GameManager::onLanguageChanged; on every enable it also brings itself up
// to date at once, so a label is right from the moment it shows and an
// object that was inactive during a change catches up when it comes back.
//
// It also updates once more on its first frame (Start): scene builders add
// the component first and set its settings (key, sprites) right after, when
// OnEnable has already run.
// Not a timer or a poller: it acts only on enable, on its first frame and on
// the change event. Main thread only.
#include <string>

#include "eng/event/event.h"
#include "eng/scene/component.h"
#include "game/core/game_types.h"

namespace nautilo {

class ChangeByLanguage : public eng::Component {
public:
  // Word key (serialized setting), used by TextByLanguage.
  std::string key;

  // Shows the object's content in `language`.
  virtual void UpdateByLanguage(ELanguage language) = 0;

  void CopySettingsFrom(const eng::Component& source) override;

protected:
  ChangeByLanguage() { wantsUpdates_ = false; }
  // Subclasses that override these must call the base.
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

private:
  eng::Subscription subscription_ = 0;
};

}  // namespace nautilo

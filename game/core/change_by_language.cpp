/*
 * Ties the language subscription to the time the component is enabled; an id of 0 means none is
 * held, so OnDisable removes nothing.
 */
#include "game/core/change_by_language.h"

#include "game/core/game_manager.h"

namespace nautilo {

void ChangeByLanguage::OnEnable() {
  subscription_ = GameManager::onLanguageChanged->Add([this](ELanguage language) { UpdateByLanguage(language); }, this);
  UpdateByLanguage(GameManager::Language);
}

void ChangeByLanguage::OnDisable() {
  if (subscription_ != 0) GameManager::onLanguageChanged->Remove(subscription_);
  subscription_ = 0;
}

}  // namespace nautilo

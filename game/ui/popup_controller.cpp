/*
 * Builds a ready-to-show popup from nothing but a key. The key leads to a configuration record,
 * the record's model to a template and its word keys to texts; only when all of these are in hand
 * is the template instantiated and filled in. Records and templates are kept after their first
 * load, so later popups are built from memory.
 */
#include "game/ui/popup_controller.h"

#include "eng/core/error.h"
#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/scene/templates.h"
#include "eng/scene/world.h"
#include "game/core/data_manager.h"
#include "game/core/game_manager.h"
#include "game/ui/popup.h"

namespace nautilo {

namespace {
// The models whose templates OnCreate loads ahead of use. One left out here would still load in
// TemplateFor, but only when its first popup is asked for.
constexpr EPopupModel kModels[] = {EPopupModel::OneButton, EPopupModel::TwoButton, EPopupModel::InternetDisconnect,
                                   EPopupModel::Score, EPopupModel::ScoreAgain};
}  // namespace

const char* PopupController::TemplatePath(EPopupModel model) {
  switch (model) {
    case EPopupModel::OneButton:
      return "OneButtonPopup";
    case EPopupModel::TwoButton:
      return "TwoButtonPopup";
    case EPopupModel::InternetDisconnect:
      return "InternetPopup";
    case EPopupModel::Score:
      return "ScorePopup";
    case EPopupModel::ScoreAgain:
      return "ScoreAgainPopup";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "OneButtonPopup";
}

void PopupController::OnCreate() {
  // Each part on its own: a broken configuration file must not keep the
  // templates from loading, nor one missing template the others.
  eng::Contain("reading the popup configurations", this, [&] { LoadConfigs(); });
  for (EPopupModel model : kModels)
    eng::Contain(std::string("loading the template of ") + PopupModelName(model), this, [&] { TemplateFor(model); });
}

void PopupController::LoadConfigs() {
  // Cleared first, so a read that throws leaves the flag false and ConfigOf reads again at the
  // next lookup.
  configsLoaded_ = false;
  XmlManager::ReadXmlToDic<PopupData>(kPopupsResource, popupConfigs);
  configsLoaded_ = true;
}

std::shared_ptr<eng::Template> PopupController::TemplateFor(EPopupModel model) {
  auto it = templates_.find(model);
  if (it != templates_.end()) return it->second;
  std::shared_ptr<eng::Template> loaded = eng::Resources::Load<eng::Template>(TemplatePath(model));
  // Stored only once Load has returned: a load that throws leaves no entry, and the next call
  // tries again.
  templates_[model] = loaded;
  return loaded;
}

// The result refers into popupConfigs, so a caller that could see a reload has to copy the record,
// as Create does.
const PopupData& PopupController::ConfigOf(const std::string& key) {
  if (!configsLoaded_) LoadConfigs();
  auto it = popupConfigs->find(key);
  if (it == popupConfigs->end()) throw eng::MissingKeyError("popup", key);
  return it->second;
}

Popup* PopupController::GetPopupByKey(const std::string& key) { return Instance()->Create(key); }

Popup* PopupController::Create(const std::string& key) {
  // Copy: a reload while the popup is built must not pull the record away.
  const PopupData config = ConfigOf(key);
  const std::shared_ptr<eng::Template> source = TemplateFor(config.popupModel);
  // The words first: a missing word key then leaves no half-filled popup behind.
  const ELanguage language = GameManager::Language;
  // An empty word key skips the lookup. The steps further down test the key again, not the text,
  // so the template's own words stay in place.
  const std::string message = config.mainWordKey.empty() ? "" : DataManager::GetWord(config.mainWordKey, language);
  const std::string label1 = config.btn1WordKey.empty() ? "" : DataManager::GetWord(config.btn1WordKey, language);
  const std::string label2 = config.btn2WordKey.empty() ? "" : DataManager::GetWord(config.btn2WordKey, language);

  eng::GameObject* go = eng::Instantiate(*source);
  eng::Handle<eng::GameObject> handle(go);
  try {
    auto* popup = go->GetComponent<Popup>();
    if (!popup)
      throw eng::ArgumentError(std::string("the template \"") + TemplatePath(config.popupModel) +
                               "\" has no Popup on its root; its builder must add one");
    // Only a size with both sides 0 is skipped; (800, 0) differs from (0, 0) and is applied.
    if (config.popupSize != eng::Vec2{0, 0}) popup->SetSize(config.popupSize);
    if (!config.mainWordKey.empty()) popup->SetMainText(message);
    if (config.mainFontSize != 0) popup->SetMainTextFontSize(config.mainFontSize);
    if (!config.btn1WordKey.empty()) popup->SetButtonText(0, label1);
    if (!config.btn2WordKey.empty()) popup->SetButtonText(1, label2);
    return popup;
  } catch (...) {
    // No half-made popup may stay on screen without its caller's actions.
    if (eng::GameObject* made = handle.get()) {
      // Hidden at once, because the destroyed object stays until the end of the frame.
      made->SetActive(false);
      eng::Destroy(made);
    }
    throw;
  }
}

}  // namespace nautilo

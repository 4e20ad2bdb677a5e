#pragma once
// PopupController: the app's own message boxes by key. GetPopupByKey(key)
// looks the key up in the popup configurations (XML resource "popups"),
// instantiates the template of its model in the active scene, sizes the
// panel, fills in the message and button labels in the current language
// (once: a later language change leaves them as they are) and returns the
// Popup for the caller to attach its button actions to. The popup's own
// start-up runs on the next frame, after those actions.
//
// Templates by model: "OneButtonPopup", "TwoButtonPopup", "InternetPopup",
// "ScorePopup" and "ScoreAgainPopup" (the two score ones carry a
// Popup_Score). Content registers them.
//
// Lifetime: a run-long manager (created on first use, survives scene
// changes). The configurations are read and the templates loaded when it is
// created; what failed then is tried again at the next GetPopupByKey, which
// throws the error to its caller. Not the promotion popups of the server.
// Main thread only.
#include <map>
#include <memory>
#include <string>

#include "game/core/run_long.h"
#include "game/core/singleton.h"
#include "game/core/xml_manager.h"
#include "game/ui/popup_data.h"
#include "game/ui/popup_model.h"

namespace eng {
class Template;
}

namespace nautilo {

class Popup;

class PopupController : public PersistentSingleton<PopupController> {
public:
  PopupController() { wantsUpdates_ = false; }

  // Name of the configurations' resource (under "Xml/").
  static constexpr const char* kPopupsResource = "popups";

  // Every configuration by key, as last read.
  static inline RunLong<XmlDic<PopupData>> popupConfigs;

  // Resource path of the template of a model.
  static const char* TemplatePath(EPopupModel model);

  // The new popup of `key` (see above). Throws eng::MissingKeyError naming
  // the key when no configuration has it (every key used by code must be in
  // "popups"), eng::ResourceError when the configurations or the template
  // cannot be loaded, and the word table's MissingKeyError for a word key it
  // lacks (then no popup is left behind). Inside a component callback the
  // engine catches and logs these, and the frame goes on.
  static Popup* GetPopupByKey(const std::string& key);

  // The configuration of `key`; the same MissingKeyError as GetPopupByKey.
  const PopupData& ConfigOf(const std::string& key);

protected:
  void OnCreate() override;

private:
  Popup* Create(const std::string& key);
  void LoadConfigs();
  std::shared_ptr<eng::Template> TemplateFor(EPopupModel model);

  bool configsLoaded_ = false;
  std::map<EPopupModel, std::shared_ptr<eng::Template>> templates_;
};

}  // namespace nautilo

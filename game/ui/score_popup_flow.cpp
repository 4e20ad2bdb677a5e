/*
 * Opens a popup by key, fills in the result of a run and ties its two buttons to the caller's
 * callbacks.
 */
#include "game/ui/score_popup_flow.h"

#include "eng/scene/component.h"
#include "eng/scene/contain.h"
#include "game/ui/popup_controller.h"
#include "game/ui/popup_score.h"

namespace nautilo {

Popup* OpenScorePopupFor(const eng::Component& caller, const std::string& key, int score, int stars,
                         std::function<void()> goOn, std::function<void()> again) {
  Popup* popup = nullptr;
  // Contain keeps the error from leaving this function, so a failure shows only as popup still
  // being null.
  eng::Contain("opening the popup \"" + key + "\"", &caller, [&] { popup = PopupController::GetPopupByKey(key); });
  if (!popup) return nullptr;
  // A plain Popup under this key still opens, just without score and stars.
  if (auto* scored = dynamic_cast<Popup_Score*>(popup)) {
    scored->SetScore(score);
    scored->SetStar(stars);
  }
  const eng::Handle<eng::Component> owner(&caller);
  popup->SetButtonAction(0, [owner, goOn = std::move(goOn)] {
    if (owner && goOn) goOn();
  });
  popup->SetButtonAction(1, [owner, again = std::move(again)] {
    if (owner && again) again();
  });
  return popup;
}

}  // namespace nautilo

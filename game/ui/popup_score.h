#pragma once
// Popup_Score: the popup of the score templates ("ScorePopup",
// "ScoreAgainPopup"): a Popup that also shows a score and a row of stars,
// and pops its panel in on its first frame (on real time, see
// PopupScaleAnimation; the panel already starts small, so the first frame
// never flashes it at full size).
//
// SetScore writes the score with scoreFormat ("000": 7 shows "007");
// SetStar(n) shows the first n star objects and hides the rest.
// Main thread only.
#include <string>
#include <vector>

#include "eng/scene/game_object.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "game/ui/popup.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct Popup_ScoreSettings {
  // Numeric format of the score (see FormatNumber).
  std::string scoreFormat = "000";
};

class Popup_Score : public eng::WithSettings<Popup, Popup_ScoreSettings> {
public:
  // The star objects, in order.
  std::vector<eng::Handle<eng::GameObject>> stars;
  eng::Handle<eng::Text> scoreText;

  void SetScore(int score);
  // The first `starCount` stars active, the rest inactive (clamped to the row).
  void SetStar(int starCount);

protected:
  void Awake() override;
  void Start() override;
};

}  // namespace nautilo

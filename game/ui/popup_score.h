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
#include "game/ui/popup.h"

namespace nautilo {

class Popup_Score : public Popup {
public:
  // The star objects, in order.
  std::vector<eng::Handle<eng::GameObject>> stars;
  eng::Handle<eng::Text> scoreText;
  // Numeric format of the score (see FormatNumber).
  std::string scoreFormat = "000";

  void SetScore(int score);
  // The first `starCount` stars active, the rest inactive (clamped to the row).
  void SetStar(int starCount);

  void CopySettingsFrom(const eng::Component& source) override;

protected:
  void Awake() override;
  void Start() override;
};

}  // namespace nautilo

#pragma once
// The popup templates of the keyed popups (game/ui/popup_controller.h):
//   "OneButtonPopup", "TwoButtonPopup", "InternetPopup"  Popup
//   "ScorePopup", "ScoreAgainPopup"                      Popup_Score
// Each is a root object with the popup component over an overlay canvas on
// the "Popup" sorting layer (scaled from the 1920 x 1080 frame so the whole
// frame fits any screen): a dimmed backdrop that takes every touch meant for
// the game behind, and a panel with the message and big pill buttons. The
// panel pops in on real time, so popups opened during a pause show at once.
// Main thread only.
#include "eng/core/math.h"

namespace nautilo::content {

// Registers the five templates (once; later calls do nothing).
void RegisterPopupTemplates();

// Template panel sizes, canvas units.
inline constexpr eng::Vec2 kMessagePanelSize{1200, 720};
inline constexpr eng::Vec2 kScorePanelSize{1100, 820};

}  // namespace nautilo::content

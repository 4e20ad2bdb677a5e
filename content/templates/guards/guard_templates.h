#pragma once
// The templates of the screens for parents:
//   "Settings"    SettingPanel (game/ui/setting_panel.h): effects and music
//                 switches, the language box, the privacy page
//   "ParentGate"  ParentGate (game/ui/parent_gate.h): hold the named colour
// Both stand on the popup frame (an overlay canvas on the "Popup" layer, a
// dimmed backdrop that takes every touch meant for the game, a cream panel
// with a blue band) above the keyed popups: the settings panel at order 10,
// the gate at 20, so a gate opened from the panel covers it. Calm and plain
// for the grown-ups who read them; every target a child may still touch is
// big. Main thread only.
#include "eng/core/math.h"

namespace nautilo::content {

// Registers both templates (once; later calls do nothing).
void RegisterGuardTemplates();

inline constexpr eng::Vec2 kSettingsPanelSize{1240, 940};
inline constexpr eng::Vec2 kGatePanelSize{1400, 880};
inline constexpr int kSettingsSortingOrder = 10;
inline constexpr int kGateSortingOrder = 20;

}  // namespace nautilo::content

#pragma once
// Templates of the small game widgets: "Sign", the correct / wrong mark
// (game/presentation/sign.h): a world sprite on the "WorldUI" layer, 2.5
// units across, with its two sounds. Main thread only.

namespace nautilo::content {

// Registers the widget templates (once; later calls do nothing).
void RegisterWidgetTemplates();

}  // namespace nautilo::content

#pragma once
// The scene "Policy": shown once, before the first title screen, until a
// parent accepts the terms of service and the privacy policy (PopupPolicy,
// game/ui/popup_policy.h). A sea-blue camera, an event system, and on an
// overlay canvas a cream panel with a short note for parents, the two ticks
// (each with a button that opens its page) and the confirm button.
// Main thread only.

namespace nautilo::content {

inline constexpr const char* kPolicySceneName = "Policy";

// Registers the scene (once; later calls do nothing).
void RegisterPolicyScene();

}  // namespace nautilo::content

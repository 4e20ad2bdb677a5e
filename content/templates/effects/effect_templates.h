#pragma once
// Templates of the reward effects that VelmoEffect spawns
// (game/presentation/velmo_effect.h): "Effect_Bling" (the sparkle burst),
// "Effect_Twinkle" (the twinkle field) and "Effect_Click" (the touch splash).
// Each is an empty root with its effect component and that effect's art and
// sound; the effect makes its own sprites when it plays. Missing art or
// sound never fails a build (the UI kit warns once). Main thread only.

namespace nautilo::content {

// Registers the effect templates (once; later calls do nothing).
void RegisterEffectTemplates();

}  // namespace nautilo::content

#pragma once
// The animation module: the vector-clip player (VectorClip +
// VectorClipController), the skeletal runtime (SkeletonAnimation) and the
// keyframe animation component (KeyframeAnimation), with the loaders of
// their assets (".clip.json", ".skel.json", ".anim.json";
// docs/content/formats.md, contracts in docs/engine/anim.md).
//
// InstallAnimation(engine) adds the three animation-phase hooks (clips at
// order 200, skeletons 300, keyframes 400, all on game time) and registers
// the three asset loaders with Resources. The app calls it once; a component
// of this module that is enabled on an engine without it installs it there
// itself, so a test or tool cannot end up with clips that never move.
// Main thread only.
#include "eng/anim/anim_tweens.h"
#include "eng/anim/clip_asset.h"
#include "eng/anim/keyframe_animation.h"
#include "eng/anim/skeleton_animation.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"

namespace eng {

class Engine;

// Idempotent per engine.
void InstallAnimation(Engine& engine);
// Registers the ClipAsset, SkeletonAsset and KeyframeAsset loaders with
// Resources (replacing earlier ones). InstallAnimation calls it.
void RegisterAnimationLoaders();

}  // namespace eng

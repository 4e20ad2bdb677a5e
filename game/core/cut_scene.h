#pragma once
// CutScene: the ready-made step that plays one vector clip (the first clip
// controller in its subtree) on the sorting layer "CutScene" and completes
// when it ends: a looping clip at its first wrap, at once; a clip played
// once `fDelayTime` seconds (game time) after its last frame. A clip stopped
// while the step is inactive, or after it completed, completes nothing.
// Main thread only.
#include "eng/anim/vector_clip_controller.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "game/core/game_base.h"

namespace nautilo {

struct CutSceneSettings {
  // Copied into the clip controller on creation.
  eng::ClipLoopMode loopMode = eng::ClipLoopMode::Once;
  // Seconds between the clip's end and the completion.
  float fDelayTime = 0;
};

class CutScene : public eng::WithSettings<GameBase, CutSceneSettings> {
public:
  CutScene() { wantsUpdates_ = false; }

  static constexpr const char* CutSceneLayerName = "CutScene";

  eng::Handle<eng::VectorClipController> clip;

  void OnRewind(eng::VectorClipController& controller);
  void OnStopPlaying(eng::VectorClipController& controller);
  void Finish();

  void CollectMissingBindings(std::vector<std::string>& missing) const override;

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
};

}  // namespace nautilo

/*
 * Turns the end of a vector clip into the completion of a step. Awake finds the clip's controller,
 * OnEnable and OnDisable bracket the listening to its two events, and Start plays it. A rewind
 * completes the step directly, while a stop goes through a delayed call.
 */
#include "game/core/cut_scene.h"

#include "eng/anim/vector_clip.h"
#include "eng/core/log.h"
#include "eng/scene/game_object.h"
#include "eng/tween/tween.h"

namespace nautilo {

void CutScene::Awake() {
  clip = GetComponentInChildren<eng::VectorClipController>(true);
  eng::VectorClipController* controller = clip.get();
  if (!controller) {
    eng::Log::Error("CutScene on '" + gameObject().name() + "' has no clip in its tree");
    return;
  }
  controller->set_loopMode(loopMode);
  if (auto* renderer = controller->GetComponent<eng::VectorClip>()) renderer->set_sortingLayerName(CutSceneLayerName);
}

void CutScene::OnEnable() {
  if (eng::VectorClipController* controller = clip.get()) {
    controller->rewound.Add(this, &CutScene::OnRewind);
    controller->stopped.Add(this, &CutScene::OnStopPlaying);
  }
}

void CutScene::OnDisable() {
  if (eng::VectorClipController* controller = clip.get()) {
    controller->rewound.Remove(this, &CutScene::OnRewind);
    controller->stopped.Remove(this, &CutScene::OnStopPlaying);
  }
}

void CutScene::Start() {
  if (eng::VectorClipController* controller = clip.get()) controller->Play();
}

void CutScene::OnRewind(eng::VectorClipController& /*controller*/) { Complete(); }

void CutScene::OnStopPlaying(eng::VectorClipController& /*controller*/) {
  // A step completed by a wrap already has IsComplete set, so a later stop schedules no second
  // completion.
  if (!gameObject().activeInHierarchy() || IsComplete()) return;
  // Tagged with this step: the delay dies with it.
  eng::Tween::DelayedCall(
      fDelayTime,
      [self = eng::Handle<CutScene>(this)] {
    if (CutScene* step = self.get()) step->Finish();
      },
      this);
}

void CutScene::Finish() { Complete(); }

void CutScene::CollectMissingBindings(std::vector<std::string>& missing) const {
  // Steps are built inactive, so this can run before Awake has filled `clip`; the subtree is then
  // searched here as well.
  Require(missing, clip.get() || GetComponentInChildren<eng::VectorClipController>(true), "clip");
}

}  // namespace nautilo

#pragma once
// The frame every chapter scene stands on, and the steps it holds.
//
//   ChapterScene scene = BeginChapterScene();
//   AddWhaleFindSounds(*scene.audio);
//   AddCutSceneStep(scene, "Opening", "Clips/Chapters/Whale/opening", {{12, "cutscene_1"}});
//   Whale_Find* find = AddStep<Whale_Find>(scene, "Whale_Find");
//   ... build the step's objects under find->transform(), wire its members ...
//
// Steps are built inactive, in playing order; the first one added is the
// first to play. The builder wires every member a step needs before the
// scene's first frame: a step that reports a missing binding stops the scene
// from starting (GameController), which is louder than a step that waits
// forever. Main thread only.
#include <string>
#include <vector>

#include "eng/anim/vector_clip_controller.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "eng/ui/rect_transform.h"
#include "game/core/cut_scene.h"
#include "game/core/game_controller.h"

namespace nautilo::content {

struct ChapterScene {
  eng::Camera* camera = nullptr;
  GameController* controller = nullptr;
  // The AudioController's object: keyed sounds go under it.
  eng::Transform* audio = nullptr;
  // The scene's screen (a camera canvas on the "UI" layer, 1920 x 1080
  // design frame) holding the exit button in the top-left corner.
  eng::RectTransform* ui = nullptr;
};

// The main camera (the sea camera), the event system, the GameController,
// the AudioController and the exit button.
ChapterScene BeginChapterScene();

// Appends `step` to the scene's steps (the first one is the first to play).
void AppendStep(ChapterScene& scene, GameBase* step);

// An inactive object `name` with a T, appended to the scene's steps.
template <class T> T* AddStep(ChapterScene& scene, const std::string& name) {
  eng::GameObject* object = eng::GameObject::Create(name);
  object->SetActive(false);
  T* step = object->template AddComponent<T>();
  AppendStep(scene, step);
  return step;
}

// A sound key played when the clip reaches `frame` (every pass).
struct FrameSound {
  int frame = 0;
  std::string key;
};
void AddFrameSound(eng::VectorClipController& clip, int frame, const std::string& key);

// A cut-scene step: its child "Film" plays the clip at `clipPath` once on the
// "CutScene" layer, centred on the camera, with `sounds` at their frames; the
// step completes `endDelay` seconds after the last frame. A film that is not
// baked leaves the step without a clip, and the scene refuses to start,
// naming it.
CutScene* AddCutSceneStep(ChapterScene& scene, const std::string& name, const std::string& clipPath,
                          const std::vector<FrameSound>& sounds = {}, float endDelay = 0.3f);

}  // namespace nautilo::content

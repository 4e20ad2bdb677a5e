#include "content/scenes/crab/crab_scenes.h"

#include <memory>
#include <string>

#include "content/scenes/common/chapter_scene.h"
#include "content/scenes/crab/crab_scene_parts.h"
#include "content/scenes/crab/crab_sounds.h"
#include "eng/anim/vector_clip.h"
#include "eng/scene/game_object.h"
#include "eng/scene/scene_manager.h"
#include "game/chapters/crab/crab_bubble.h"
#include "game/chapters/crab/crab_cut_scene01.h"
#include "game/chapters/crab/crab_tongs.h"
#include "game/core/cut_scene.h"
#include "game/presentation/swf_clip_event.h"
#include "game/presentation/timer.h"

namespace nautilo::content {

namespace {

// The opening film's shutter click (tools/clipgen/crab_clips.py).
constexpr int kShutterFrame = 84;
constexpr int kClosingLineFrame = 6;
constexpr eng::Color kSkyBlue = eng::Color::FromRgba8(0xBD, 0xEB, 0xFF);

void BuildBubbleScene() {
  ChapterScene scene = BeginChapterScene();
  scene.camera->backgroundColor = kSkyBlue;
  AddCrabCutSceneSounds(*scene.audio);
  AddCrabBubbleSounds(*scene.audio);
  PlaceBeachSky();
  PlaceStillBeach();

  // Its sounds are the component's: the music stops and the line starts on
  // the film's first frame, the shutter clicks from the film's frame event.
  CutScene* opening = AddCutSceneStep(scene, "Crab_CutScene01", std::string(kCrabClips) + "cutscene01");
  auto* sounds = opening->gameObject().AddComponent<Crab_CutScene01>();
  if (auto* film = opening->GetComponentInChildren<eng::VectorClip>(true)) {
    auto* shutter = film->gameObject().AddComponent<SwfClipEvent>();
    shutter->frame = kShutterFrame;
    shutter->onFrameReached.Add([s = eng::Handle<Crab_CutScene01>(sounds)] {
      if (Crab_CutScene01* c = s.get()) c->CrabShutterSoundPlay();
    });
  }
  BuildCrabBubbleStep(*AddStep<Crab_Bubble>(scene, "Crab_Bubble"));
}

void BuildTongsScene() {
  ChapterScene scene = BeginChapterScene();
  scene.camera->backgroundColor = kSkyBlue;
  AddCrabTongsSounds(*scene.audio);
  PlaceBeachSky();
  BuildCrabTongsStep(*AddStep<Crab_Tongs>(scene, "Crab_Tongs"));
  // The three friends on the clean beach, and the crab's last line.
  AddCutSceneStep(scene, "Crab_Closing", std::string(kCrabClips) + "closing", {{kClosingLineFrame, "crab_closing"}});
}

}  // namespace

void RegisterCrabScenes() {
  if (eng::SceneManager::IsRegistered(kCrabBubbleScene)) return;
  eng::SceneManager::Register(kCrabBubbleScene, eng::SceneDefinition(BuildBubbleScene));
  eng::SceneManager::Register(kCrabTongsScene, eng::SceneDefinition(BuildTongsScene));
}

}  // namespace nautilo::content

/*
 * Builds the objects a chapter scene stands on and strings its steps into a playing list.
 * BeginChapterScene has to come first, because appending a step uses the controller it stores
 * without checking it. Steps then enter the controller's list in call order. Film sounds travel
 * from a clip frame event to the audio controller by key, so the key must exist there by the time
 * the frame is reached.
 */
#include "content/scenes/common/chapter_scene.h"

#include <memory>
#include <string_view>

#include "content/audio/keyed_sounds.h"
#include "content/scenes/common/scene_art.h"
#include "content/templates/widgets/ui_kit.h"
#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip.h"
#include "eng/core/log.h"
#include "eng/scene/contain.h"
#include "eng/scene/resources.h"
#include "eng/ui/button.h"
#include "eng/ui/event_system.h"
#include "game/audio/audio_controller.h"
#include "game/presentation/swf_clip_event.h"
#include "game/ui/exit_game_button.h"

namespace nautilo::content {

ChapterScene BeginChapterScene() {
  ChapterScene scene;
  scene.camera = MakeSeaCamera();
  eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
  scene.controller = eng::GameObject::Create("GameController")->AddComponent<GameController>();
  scene.audio = &CreateAudioController();
  // Needs the camera made above, since the canvas is bound to it.
  scene.ui = CreateCameraCanvas(*scene.camera, "UI");
  // The button hangs from the top-left anchor {0, 1}, so a positive x and a negative y both move
  // it inwards.
  const float corner = kCornerButtonInset;
  eng::Button* exit =
      CreateRoundButton("ExitButton", *scene.ui, {0, 1}, {corner, -corner}, "UI/Buttons/exit", kCornerButtonSize);
  exit->gameObject().AddComponent<ExitGameButton>();
  return scene;
}

void AppendStep(ChapterScene& scene, GameBase* step) {
  scene.controller->games.push_back(step);
  // Set only while still empty, so later steps leave the opening one in place.
  if (!scene.controller->firstGame.get()) scene.controller->firstGame = step;
}

void AddFrameSound(eng::VectorClipController& clip, int frame, const std::string& key) {
  auto* event = clip.gameObject().AddComponent<SwfClipEvent>();
  event->frame = frame;
  // The handler keeps a handle instead of the raw pointer and tests it before playing, and it
  // copies the key because the caller's string may be gone by then.
  event->onFrameReached.Add(
      [handle = eng::Handle<SwfClipEvent>(event), key] {
    if (SwfClipEvent* e = handle.get()) AudioController::PlayClipByKeyFor(*e, "cut-scene", key);
      },
      event);
}

CutScene* AddCutSceneStep(ChapterScene& scene, const std::string& name, const std::string& clipPath,
                          const std::vector<FrameSound>& sounds, float endDelay) {
  eng::GameObject* object = eng::GameObject::Create(name);
  // Switched off before anything is added, so nothing under it starts while it is half built.
  object->SetActive(false);
  // The film first: the step finds its clip when it wakes.
  std::shared_ptr<eng::ClipAsset> asset;
  // The asset stays null unless the load assigns it, and the step is created and appended either
  // way.
  eng::Contain("loading a cut-scene film", std::string_view(clipPath),
               [&] { asset = eng::Resources::LoadOrNull<eng::ClipAsset>(clipPath); });
  if (asset) {
    eng::GameObject* film = eng::GameObject::Create("Film", &object->transform());
    eng::VectorClipController* player = eng::AddClipPlayer(*film, asset);
    if (auto* clip = film->GetComponent<eng::VectorClip>()) clip->set_sortingLayerName(CutScene::CutSceneLayerName);
    for (const FrameSound& sound : sounds) AddFrameSound(*player, sound.frame, sound.key);
  } else {
    eng::Log::Error("cut-scene '" + name + "': no film at \"" + clipPath + "\"");
  }
  auto* step = object->AddComponent<CutScene>();
  step->fDelayTime = endDelay;
  AppendStep(scene, step);
  return step;
}

}  // namespace nautilo::content

/*
 * Builds the lobby scene and registers its build function. The sea, the event system and the audio
 * keys come first, then a camera canvas that carries the chapter carousel and two corner buttons.
 * Taps on an animal, button clicks and the back key all end in one Nautilo_Lobby object, which is
 * kept inactive until everything it refers to exists.
 */
#include "content/scenes/lobby/lobby_scene.h"

#include <memory>
#include <string>

#include "content/audio/keyed_sounds.h"
#include "content/scenes/common/scene_art.h"
#include "content/scenes/lobby/lobby_carousel.h"
#include "content/templates/widgets/ui_kit.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/scene/scene_manager.h"
#include "eng/ui/button.h"
#include "eng/ui/canvas.h"
#include "eng/ui/canvas_scaler.h"
#include "eng/ui/event_system.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "game/audio/audio_controller.h"
#include "game/core/nautilo_lobby.h"
#include "game/ui/back_key.h"

namespace nautilo::content {

namespace {

void BuildLobbyScene() {
  eng::Camera* camera = MakeSeaCamera();
  PlaceSeaBackdrop();
  eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();

  eng::Transform& audio = CreateAudioController();
  AddMusicKey(audio, Nautilo_Lobby::BGM_KEY, kMainMusicPath);
  AddSoundKey(audio, "eff_main", "Sound/Common/swish");
  // Runs over the same name list that builds the carousel, so a name added there gets its
  // narration key here too.
  for (std::string_view name : kCarouselItemNames) AddNarrationKey(audio, Nautilo_Lobby::NarrationKey(name));

  // The carousel's animals are clips: a camera canvas lets them draw on
  // their plates, in the same pass.
  eng::RectTransform& canvasRect = *CreateCameraCanvas(*camera, "UI");
  auto* canvas = canvasRect.gameObject().GetComponent<eng::Canvas>();

  eng::GameObject* lobbyObject = eng::GameObject::Create("Lobby", &canvasRect);
  lobbyObject->SetActive(false);
  auto* lobby = lobbyObject->AddComponent<Nautilo_Lobby>();
  // The carousel keeps its callback for as long as it lives, so the callback holds a handle, not a
  // raw pointer: once the lobby is gone, get() gives null and a tap does nothing.
  const eng::Handle<Nautilo_Lobby> handle(lobby);

  lobby->loopScroll = BuildLobbyCarousel(canvasRect, [handle](LoopScrollItem& item) {
    if (Nautilo_Lobby* l = handle.get()) l->OnSelectAnimal(&item);
  });
  // Assigns the layer and the canvas order + 1 outright, so running it again after
  // BuildLobbyCarousel's own call does not push the animals any higher.
  SortCarouselClips(*lobby->loopScroll, *canvas);

  const float corner = kCornerButtonInset;
  eng::Button* settings =
      CreateRoundButton("Settings", canvasRect, {0, 1}, {corner, -corner}, "UI/Buttons/settings", kCornerButtonSize);
  settings->onClick.Add(lobby, &Nautilo_Lobby::OpenSettings);
  lobby->settingBtn = settings;
  eng::Button* back =
      CreateRoundButton("X", canvasRect, {1, 1}, {-corner, -corner}, "UI/Buttons/exit", kCornerButtonSize);
  back->onClick.Add(lobby, &Nautilo_Lobby::OpenTitleScene);
  lobby->xBtn = back;

  auto* key = lobbyObject->AddComponent<BackKey>();
  key->action.Add(lobby, &Nautilo_Lobby::OnClickedBackKey);
  lobbyObject->SetActive(true);
}

}  // namespace

void RegisterLobbyScene() {
  if (!eng::SceneManager::IsRegistered(kLobbySceneName)) eng::SceneManager::Register(kLobbySceneName, BuildLobbyScene);
}

}  // namespace nautilo::content

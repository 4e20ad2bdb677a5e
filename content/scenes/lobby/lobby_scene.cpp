#include "content/scenes/lobby/lobby_scene.h"

#include <cctype>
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

constexpr float kCornerButtonSize = 160;
constexpr float kEdge = 40;

eng::Button* RoundButton(const std::string& name, eng::RectTransform& parent, eng::Vec2 anchor, eng::Vec2 position,
                         const std::string& sprite, float size) {
  eng::RectTransform* rect = CreateRect(name, parent, anchor, position, {size, size});
  AddImage(*rect, sprite, kWhite);
  auto* button = rect->gameObject().AddComponent<eng::Button>();
  button->transition = eng::Selectable::Transition::Scale;
  return button;
}

void BuildLobbyScene() {
  eng::Camera* camera = MakeSeaCamera();
  PlaceSeaBackdrop();
  eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();

  eng::GameObject* audio = eng::GameObject::Create("AudioController");
  audio->AddComponent<AudioController>();
  AudioClipPlayData music;
  music.type = EAudioClipType::Music;
  music.loop = true;
  AddSoundKey(audio->transform(), Nautilo_Lobby::BGM_KEY, "Sound/BGM/bgm_main", music);
  AddSoundKey(audio->transform(), "eff_main", "Sound/Common/swish");
  for (std::string_view name : kCarouselItemNames) {
    std::string key = "narr_";
    for (char c : name) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    AddNarrationKey(audio->transform(), key);
  }

  // The carousel's animals are clips: a camera canvas lets them draw on
  // their plates, in the same pass.
  eng::RectTransform& canvasRect = *CreateCameraCanvas(*camera, "UI");
  auto* canvas = canvasRect.gameObject().GetComponent<eng::Canvas>();

  eng::GameObject* lobbyObject = eng::GameObject::Create("Lobby", &canvasRect);
  lobbyObject->SetActive(false);
  auto* lobby = lobbyObject->AddComponent<Nautilo_Lobby>();
  const eng::Handle<Nautilo_Lobby> handle(lobby);

  lobby->loopScroll = BuildLobbyCarousel(canvasRect, [handle](LoopScrollItem& item) {
    if (Nautilo_Lobby* l = handle.get()) l->OnSelectAnimal(&item);
  });
  SortCarouselClips(*lobby->loopScroll, *canvas);

  const float corner = kEdge + kCornerButtonSize / 2;
  eng::Button* settings =
      RoundButton("Settings", canvasRect, {0, 1}, {corner, -corner}, "UI/Buttons/settings", kCornerButtonSize);
  settings->onClick.Add(lobby, &Nautilo_Lobby::OpenSettings);
  lobby->settingBtn = settings;
  eng::Button* back = RoundButton("X", canvasRect, {1, 1}, {-corner, -corner}, "UI/Buttons/exit", kCornerButtonSize);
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

/*
 * Builds the entry scene and the title scene from code and registers a build function for each
 * under its scene name. The title scene goes up from back to front: camera and sea, swimming
 * animals, audio keys, then a camera canvas with the logo and buttons. One Nautilo_Intro object
 * receives the clicks and holds pointers to the widgets; it stays inactive until all of them are
 * wired, and is switched on as the last step.
 */
#include "content/scenes/intro/intro_scenes.h"

#include <memory>
#include <string>

#include "content/audio/keyed_sounds.h"
#include "content/scenes/common/scene_art.h"
#include "content/templates/widgets/ui_kit.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/scene/game_object.h"
#include "eng/scene/scene_manager.h"
#include "eng/tween/tween.h"
#include "eng/ui/button.h"
#include "eng/ui/canvas.h"
#include "eng/ui/canvas_scaler.h"
#include "eng/ui/event_system.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "game/audio/audio_controller.h"
#include "game/core/data_initializer.h"
#include "game/core/intro_video.h"
#include "game/core/nautilo_intro.h"
#include "game/server/image_url_button.h"
#include "game/server/more_app_ui.h"
#include "game/server/server_manager_v2.h"
#include "game/ui/back_key.h"

namespace nautilo::content {

namespace {

using Velmo::Module::Server::ServerManagerV2;

constexpr eng::Vec2 kLogoSize{1280, 512};
constexpr float kPlaySize = 300;

void BuildIntroScene() {
  // Replaces the sea camera's own background colour, since this scene places no backdrop in front
  // of it.
  MakeSeaCamera()->backgroundColor = eng::Color::FromRgba8(0x12, 0x66, 0xB0);
  eng::GameObject* root = eng::GameObject::Create("Intro");
  root->AddComponent<DataInitializer>();
  root->AddComponent<IntroVideo>();
}

// The server's icon replaces the button's own art once it has loaded.
// Its settings go in before it wakes.
void AddServerIcon(eng::Button& button, ServerManagerV2::EImageType type) {
  eng::GameObject& go = button.gameObject();
  go.SetActive(false);
  auto* icon = go.AddComponent<MoreApp::ImageUrlButton>();
  icon->imageType = type;
  // Points at the Image that already shows the button's art, so the loaded icon takes its place
  // instead of lying on top.
  icon->image = button.GetComponent<eng::Image>();
  go.SetActive(true);
}

// The sea behind the title: the chapter animals at play.
void PlaceTitleGuests() {
  struct Guest {
    const char* name;
    const char* clip;
    eng::Vec3 at;
    float scale;
  };
  const Guest guests[] = {
      {"Whale", "Clips/Animals/Whale/idle", {-5.6f, -1.9f, 0}, 0.8f},
      {"Turtle", "Clips/Animals/Turtle/idle", {5.8f, -1.5f, 0}, 0.62f},
      {"Crab", "Clips/Animals/Crab/idle", {-3.0f, -3.6f, 0}, 0.55f},
      {"Fish", "Clips/Animals/Fish/idle", {3.1f, -3.4f, 0}, 0.5f},
  };
  int order = 0;
  for (const Guest& g : guests) {
    // The counter moves on even when a clip is missing, so the remaining guests keep their draw
    // order and pace.
    eng::VectorClipController* clip = PlaceClip(g.name, g.clip, g.at, g.scale, "Character", order++);
    if (!clip) continue;
    // A slow float up and down, each at its own pace.
    eng::Transform& t = clip->transform();
    // By now order has been incremented, so the first guest uses 1: the whale takes 1.6 + 0.35 =
    // 1.95 per leg, the turtle 2.3, the crab 2.65 and the fish 3.0. Each rises 0.25 above its
    // placed height, the whale from -1.9 to -1.65, and the endless yoyo brings it back.
    eng::Tween::LocalMoveY(t, g.at.y + 0.25f, 1.6f + 0.35f * static_cast<float>(order))
        .SetEase(eng::Ease::InOutSine)
        .SetLoops(-1, eng::LoopType::Yoyo);
  }
}

void BuildTitleScene() {
  eng::Camera* camera = MakeSeaCamera();
  PlaceSeaBackdrop();
  PlaceTitleGuests();
  PlaceSeaweed();
  eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();

  eng::Transform& audio = CreateAudioController();
  AddMusicKey(audio, Nautilo_Intro::BGM_KEY, kMainMusicPath);
  AddNarrationKey(audio, Nautilo_Intro::TITLE_NARRATION_KEY);

  // Through the camera, so the promotion popups (a later layer) cover it.
  eng::RectTransform& canvas = *CreateCameraCanvas(*camera, "UI");
  // Everything the controller reaches is built before it wakes.
  eng::GameObject* titleObject = eng::GameObject::Create("Title", &canvas);
  // Holds back the wake-up of Nautilo_Intro, and of the BackKey added further down, until their
  // fields and handlers are set. The widgets are children of the canvas, not of this object, so
  // they are not held back with it.
  titleObject->SetActive(false);
  auto* title = titleObject->AddComponent<Nautilo_Intro>();

  eng::RectTransform* logo = CreateRect("AppTitle", canvas, {0.5f, 1}, {0, -80}, kLogoSize);
  // The logo takes no raycasts, so a touch on it passes through to whatever lies beneath.
  AddImage(*logo, "Art/Title/logo", kWhite)->raycastTarget = false;
  title->appTitle = &logo->gameObject();

  eng::Button* play = CreateRoundButton("Play", canvas, {0.5f, 0}, {0, 130}, "UI/Buttons/play", kPlaySize);
  play->onClick.Add(title, &Nautilo_Intro::OpenLobbyScene);
  title->playBtn = play;

  const float corner = kCornerButtonInset;
  eng::Button* settings =
      CreateRoundButton("Settings", canvas, {0, 1}, {corner, -corner}, "UI/Buttons/settings", kCornerButtonSize);
  settings->onClick.Add(title, &Nautilo_Intro::OpenSettings);
  title->settingBtn = settings;

  eng::Button* video =
      CreateRoundButton("Youtube", canvas, {1, 1}, {-corner, -corner}, "UI/Buttons/video", kCornerButtonSize);
  video->onClick.Add(title, &Nautilo_Intro::GotoYoutube);
  AddServerIcon(*video, ServerManagerV2::EImageType::youtubeImageType);
  title->youtubeButton = video;

  // Sits one button width plus a gap of 30 to the left of the video button; the next one along
  // takes two such steps from the corner.
  eng::Button* moreV2 = CreateRoundButton("MoreAppV2", canvas, {1, 1}, {-corner - kCornerButtonSize - 30, -corner},
                                          "UI/Buttons/more_apps", kCornerButtonSize);
  moreV2->onClick.Add(title, &Nautilo_Intro::GotoMoreAppV2);
  AddServerIcon(*moreV2, ServerManagerV2::EImageType::moreImageType);
  title->moreAppV2Button = moreV2;

  // The older more-apps button: nothing in this app loads its client, so it
  // stays hidden rather than offer a button that does nothing.
  eng::Button* more = CreateRoundButton("MoreApp", canvas, {1, 1}, {-corner - 2 * (kCornerButtonSize + 30), -corner},
                                        "UI/Buttons/more_apps", kCornerButtonSize);
  more->onClick.Add(title, &Nautilo_Intro::GotoMoreApp);
  more->gameObject().AddComponent<Velmo::Module::Server::MoreAppUI>();
  more->gameObject().SetActive(false);
  title->moreAppBtn = more;

  auto* back = titleObject->AddComponent<BackKey>();
  back->action.Add(title, &Nautilo_Intro::OnClickedBackKey);
  titleObject->SetActive(true);
}

}  // namespace

// Only stores the build functions; a scene's objects are created when its function runs. Checking
// each name separately lets one scene be added even if the other is already registered.
void RegisterIntroScenes() {
  if (!eng::SceneManager::IsRegistered(kIntroSceneName)) eng::SceneManager::Register(kIntroSceneName, BuildIntroScene);
  if (!eng::SceneManager::IsRegistered(kTitleSceneName)) eng::SceneManager::Register(kTitleSceneName, BuildTitleScene);
}

}  // namespace nautilo::content

#include "game/core/intro_video.h"

#include <memory>

#include "eng/core/log.h"
#include "eng/prefs/prefs.h"
#include "eng/scene/scene_manager.h"
#include "eng/tween/tweens.h"
#include "game/audio/sound_manager.h"
#include "game/core/custom_scene_manager.h"
#include "game/core/player_prefs_keys.h"
#include "game/core/util.h"
#include "game/native/native_event.h"
#include "game/native/native_manager.h"
#include "game/server/server_manager_v2.h"

namespace nautilo {

using Velmo::Module::Native::NativeManager;

std::string IntroVideo::NextSceneName() {
  return eng::Preferences::Current().GetInt(VelmoPlayerPrefsKeys::privacyPolicy, 0) != 0 ? TITLE_SCENE : POLICY_SCENE;
}

void IntroVideo::Start() {
  StartTask(Util::CCheckInternetConnection(nullptr));
  // Reaching it creates it, and that sends the start-up request.
  Velmo::Module::Server::ServerManagerV2::Instance();
  NativeManager::NativeBridge()->ShowIntroVideo();
  // Reached now, it logs every scene change of the run from here on.
  CustomSceneManager::Instance();
  currentLoadSceneAsync = eng::SceneManager::LoadSceneAsync(NextSceneName());
  currentLoadSceneAsync->set_allowSceneActivation(false);
}

void IntroVideo::OnEnable() {
  NativeManager::NativeEvent()->AddIntroVideoListener(this, &IntroVideo::OnIntroVideoFinish);
}

void IntroVideo::OnDisable() {
  if (auto* native = NativeManager::NativeEvent())
    native->RemoveIntroVideoListener(this, &IntroVideo::OnIntroVideoFinish);
}

void IntroVideo::OnIntroVideoFinish() { NextScene(); }

void IntroVideo::NextScene() {
  if (nextSceneStarted_) return;
  nextSceneStarted_ = true;
  StartTask(CNextScene());
}

eng::Task IntroVideo::CNextScene() {
  co_await eng::WaitSeconds{VIDEO_END_WAIT_TIME};
  // The fade lives on the persistent Util and may outlive this task.
  auto black = std::make_shared<bool>(false);
  Util::Instance()->FadeOut(Util::DEFAULT_FADE_TIME, [black] { *black = true; });
  eng::WaitUntil faded{[black] { return *black; }};  // named: GCC 12 destroys co_await temporaries twice
  co_await faded;
  eng::Tweens::KillAll();
  SoundManager::Instance()->StopAllSounds();
  if (!currentLoadSceneAsync || currentLoadSceneAsync->failed()) {
    // The load was refused (another one ran): ask again, directly.
    eng::Log::Warning("IntroVideo: the held load of \"" + NextSceneName() + "\" is gone; loading it directly");
    eng::SceneManager::LoadScene(NextSceneName());
  } else {
    currentLoadSceneAsync->set_allowSceneActivation(true);
  }
  Util::Instance()->FadeIn(Util::DEFAULT_FADE_TIME);
}

}  // namespace nautilo

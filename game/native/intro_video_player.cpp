/*
 * Plays the intro once and reports its end through the message queue. Awake builds the camera, the
 * clip player and the sound; the clip's stop event, or a failed clip load, leads to Finish, which
 * queues the message and destroys the object.
 */
#include "game/native/intro_video_player.h"

#include <exception>
#include <memory>
#include <string>

#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/audio/audio_clip.h"
#include "eng/audio/audio_source.h"
#include "eng/core/log.h"
#include "eng/render/camera.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/scene/world.h"
#include "game/native/native_message_queue.h"

namespace Velmo::Module::Native {
namespace {

// Folds both ways a load can fail, a null result and an exception, into one logged nullptr, so
// callers need a single check.
template <class T> std::shared_ptr<T> LoadOrLog(const char* path) {
  try {
    if (auto asset = eng::Resources::LoadOrNull<T>(path)) return asset;
    eng::Log::Error(std::string("intro: cannot load ") + path);
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("intro: cannot load ") + path + ": " + e.what());
  }
  return nullptr;
}

}  // namespace

void IntroVideoPlayer::Awake() {
  transform().set_position({0, kStageY, 0});
  std::shared_ptr<eng::ClipAsset> clip = LoadOrLog<eng::ClipAsset>(kClipPath);
  // Checked before the camera is added, so a missing clip never puts a black screen over the
  // scene.
  if (!clip) {
    Finish();
    return;
  }
  auto* camera = gameObject().AddComponent<eng::Camera>();
  camera->depth = kCameraDepth;
  camera->backgroundColor = {0, 0, 0, 1};

  eng::GameObject* picture = eng::GameObject::Create("IntroClip", &transform());
  eng::VectorClipController* player = eng::AddClipPlayer(*picture, std::move(clip));
  player->set_loopMode(eng::ClipLoopMode::Once);
  // Subscribed before playback starts, so even an immediate stop reaches Finish.
  player->stopped.Add([this](eng::VectorClipController&) { Finish(); }, this);
  player->PlayFromStart();

  // A silent intro is still an intro: a missing sting is only logged.
  if (std::shared_ptr<eng::AudioClip> sting = LoadOrLog<eng::AudioClip>(kSoundPath)) {
    auto* source = gameObject().AddComponent<eng::AudioSource>();
    source->set_clip(std::move(sting));
    source->set_volume(kVolume);
    source->Play();
  }
}

void IntroVideoPlayer::Finish() {
  // Keeps the end message to one per player, however often Finish is called.
  if (finished_) return;
  finished_ = true;
  NativeMessageQueue::Send("AndroidManager", "OnIntroVideoFinished", "");
  eng::Destroy(&gameObject());
}

}  // namespace Velmo::Module::Native

#pragma once
// IntroVideo: the entry scene. On its first frame it starts the internet
// check and the server client, asks the native layer for the intro video
// and loads the next scene ("Title", or "Policy" until the terms are
// accepted) in the background, held back. When the video ends it waits a
// moment, fades out, switches the held scene in and fades back in.
//
// The next-scene task runs once: the native end notice and an in-app
// player's end notice may both arrive. If the native layer never reports
// the end, the app stays here (the desktop stand-in always reports it).
// The entry scene is loaded once per run. Main thread only.
#include <memory>
#include <string>

#include "eng/scene/component.h"
#include "eng/task/task.h"

namespace eng {
class SceneLoadOperation;
}

namespace nautilo {

class IntroVideo : public eng::Component {
public:
  IntroVideo() { wantsUpdates_ = false; }

  static constexpr float VIDEO_END_WAIT_TIME = 1.0f;
  static constexpr const char* TITLE_SCENE = "Title";
  static constexpr const char* POLICY_SCENE = "Policy";

  // The running background load of the next scene, held back.
  std::shared_ptr<eng::SceneLoadOperation> currentLoadSceneAsync;

  // The scene that follows the intro in this run.
  static std::string NextSceneName();

  // The native layer's intro-video-finished listener.
  void OnIntroVideoFinish();
  // The end notice of an in-app video player.
  void NextScene();

  bool nextSceneStarted() const { return nextSceneStarted_; }

protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  eng::Task CNextScene();
  bool nextSceneStarted_ = false;
};

}  // namespace nautilo

#pragma once
// IntroVideoPlayer: the desktop's stand-in for the native intro video. It
// plays the maker intro clip ("Clips/Intro/intro") full-screen through its
// own camera, drawn after every other camera, with the intro sting
// ("Sound/Intro/intro"), and when the clip has ended reports
// "OnIntroVideoFinished" to "AndroidManager" through the native message
// queue, exactly as the device's plugin does, then removes itself.
// The clip sits far from the scene's view (kStageY) so no scene camera draws
// it. A clip that cannot be loaded is logged and the end is reported at
// once: without that report the app would never leave the entry scene.
// Runs on game time (the clip player's). Main thread only.
#include "eng/scene/component.h"

namespace Velmo::Module::Native {

class IntroVideoPlayer : public eng::Component {
public:
  IntroVideoPlayer() { wantsUpdates_ = false; }

  static constexpr const char* kClipPath = "Clips/Intro/intro";
  static constexpr const char* kSoundPath = "Sound/Intro/intro";
  static constexpr float kStageY = 1000.0f;
  // Drawn after every scene camera.
  static constexpr float kCameraDepth = 1.0e6f;
  static constexpr float kVolume = 0.7f;

  bool finished() const { return finished_; }

protected:
  void Awake() override;

private:
  void Finish();
  bool finished_ = false;
};

}  // namespace Velmo::Module::Native

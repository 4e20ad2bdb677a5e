#pragma once
// CustomUIButton: the press-animated button the app's popups and panels
// share. While pressed its scaleTarget shrinks to activeSize (its scale, or
// its UI size), released it grows back to inactiveSize, each over
// SCALING_DURATION on real time (it works in a paused game). Every accepted
// press plays the click sound "PopupResources/Sound/DefaultButton" on a
// throw-away source of its own, outside the sound manager (the mute switches
// do not silence it). A press less than pressAllowElapsedMilliSec after the
// last accepted one (real time) is ignored with a log line. A release over
// the button raises onComplete; with `once`, only the first time after each
// enabling.
// Not an eng::Button: nothing else listens to its presses. Main thread only.
#include <functional>
#include <memory>

#include "eng/core/math.h"
#include "eng/event/event.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/tween/tween_handle.h"
#include "game/ui/ui_button_state.h"

namespace eng {
class AudioSource;
class Image;
}  // namespace eng

namespace Velmo::Module::Core {

// What an instance of a template inherits (eng/scene/settings.h).
struct CustomUIButtonSettings {
  static constexpr float INACTIVE_SIZE = 1;
  static constexpr float ACTIVE_SIZE = 0.8f;
  // Animate the transform's scale rather than the image's size.
  bool isBasedScale = false;
  bool once = false;
  // The button reacts at all.
  bool Interactouble = true;
  float inactiveSize = INACTIVE_SIZE;
  float activeSize = ACTIVE_SIZE;
  int pressAllowElapsedMilliSec = 1000;
};

class CustomUIButton : public eng::WithSettings<UIButtonState, CustomUIButtonSettings> {
public:
  static constexpr float SCALING_DURATION = 0.3f;
  static constexpr const char* CLICK_SOUND = "PopupResources/Sound/DefaultButton";
  static constexpr const char* SOUND_OBJECT_NAME = "CustomUI Button Instance SoundSource";
  // Logged (information) for a press that came too soon.
  static constexpr const char* TOO_FAST_MESSAGE = "연타하지마세요";

  // The part that shrinks; its size and scale are recorded on creation, so
  // set it before the button's object is active (templates build inactive).
  eng::Handle<eng::Image> scaleTarget;

  eng::Event<> onPress{"CustomUIButton.onPress"};
  eng::Event<> onRelease{"CustomUIButton.onRelease"};
  eng::Event<> onComplete{"CustomUIButton.onComplete"};

  // A `once` button has raised onComplete since it was last enabled.
  bool PlayedOnce = false;
  // The source of the last click sound (gone once it has played).
  eng::Handle<eng::AudioSource> audioSource;

  void OnPointerEnter(eng::PointerEventData& data) override;
  void OnPointerExit(eng::PointerEventData& data) override;
  void OnPointerDown(eng::PointerEventData& data) override;
  void OnPointerUp(eng::PointerEventData& data) override;

  // Raises onComplete (only once per enabling with `once`).
  void OnComplete();
  void PlayInstanceSound();
  // The pressed look.
  void SetScaleAcitve();
  // The released look; `endCallback` runs at once, not after the animation.
  void SetScaleInActive(const std::function<void()>& endCallback = nullptr);

  bool isPressed() const { return _isPressed; }

protected:
  void Awake() override;
  void OnEnable() override;

private:
  void ScaleTo(float factor);

  bool _isPressed = true;
  bool _isEnter = true;
  // The debounce stopwatch: real time of the last accepted press.
  bool stopwatchRunning_ = false;
  double stopwatchStart_ = 0;
  eng::Vec2 _originTargetSize;
  eng::Vec3 _originTargetScale{1, 1, 1};
  eng::Vec2 originPivot_{0.5f, 0.5f};
  eng::TweenHandle scaleTween_;
};

}  // namespace Velmo::Module::Core

/*
 * Turns pointer events into press, release and completion events, with a click sound and a
 * shrinking target. OnPointerDown filters presses that come too quickly and records the accepted
 * one in _isPressed; OnPointerUp completes only if that flag and _isEnter are both set. All
 * animations go through ScaleTo, which works from the size, scale and pivot recorded in Awake, so
 * interrupted animations do not add up.
 */
#include "game/ui/custom_ui_button.h"

#include "eng/audio/audio_clip.h"
#include "eng/audio/audio_source.h"
#include "eng/core/log.h"
#include "eng/core/time.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/scene/world.h"
#include "eng/tween/tween.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/ui_tween.h"

namespace Velmo::Module::Core {

namespace {

// A pivot change keeps the anchored position, which would move the button
// under the finger; this one moves the anchored position with it instead.
void SetPivotInPlace(eng::RectTransform& rt, eng::Vec2 pivot) {
  const eng::Vec2 size = rt.size();
  const eng::Vec3 scale = rt.localScale();
  // The shift is the pivot's move in scaled size. For a 200 x 100 rect at scale 1, going from
  // pivot (0, 0) to (0.5, 0.5) shifts by (100, 50); at scale 0.8 it is (80, 40).
  const eng::Vec2 shift{(pivot.x - rt.pivot().x) * size.x * scale.x, (pivot.y - rt.pivot().y) * size.y * scale.y};
  rt.set_pivot(pivot);
  rt.set_anchoredPosition(rt.anchoredPosition() + shift);
}

}  // namespace

void CustomUIButton::Awake() {
  eng::Image* target = scaleTarget.get();
  if (!target) return;
  _originTargetScale = target->transform().localScale();
  if (auto* rt = dynamic_cast<eng::RectTransform*>(&target->transform())) {
    _originTargetSize = rt->size();
    originPivot_ = rt->pivot();
  }
}

void CustomUIButton::OnEnable() { PlayedOnce = false; }

void CustomUIButton::OnPointerEnter(eng::PointerEventData&) {
  if (!Interactouble) return;
  _isEnter = true;
}

void CustomUIButton::OnPointerExit(eng::PointerEventData&) {
  if (!Interactouble) return;
  _isEnter = false;
  // _isPressed stays set, so sliding back in and releasing there still completes. Releasing
  // outside does not.
  if (_isPressed) SetScaleInActive();
}

void CustomUIButton::OnPointerDown(eng::PointerEventData&) {
  if (!Interactouble) return;
  const double now = eng::Time::realtimeAsDouble();
  const double elapsedMs = (now - stopwatchStart_) * 1000.0;
  // The running flag lets the first press through whatever the clock reads. With 1000 ms and a
  // press accepted at 10.0 s, one at 10.6 s is refused and one at 11.0 s passes. A refused press
  // does not move the start, so rapid tapping never extends the wait.
  if (stopwatchRunning_ && elapsedMs < pressAllowElapsedMilliSec) {
    eng::Log::Info(TOO_FAST_MESSAGE);
    return;
  }
  stopwatchRunning_ = true;
  stopwatchStart_ = now;
  PlayInstanceSound();
  onPress.Invoke();
  _isPressed = true;
  if (_isEnter) SetScaleAcitve();
}

void CustomUIButton::OnPointerUp(eng::PointerEventData&) {
  if (!Interactouble) return;
  onRelease.Invoke();
  // _isPressed is cleared only after this call, so onComplete handlers still see isPressed() as
  // true.
  if (_isEnter && _isPressed) SetScaleInActive([this] { OnComplete(); });
  _isPressed = false;
}

void CustomUIButton::OnComplete() {
  if (once) {
    if (PlayedOnce) return;
    PlayedOnce = true;
  }
  onComplete.Invoke();
}

void CustomUIButton::PlayInstanceSound() {
  std::shared_ptr<eng::AudioClip> clip;
  if (eng::Resources::HasLoader<eng::AudioClip>()) clip = eng::Resources::LoadOrNull<eng::AudioClip>(CLICK_SOUND);
  if (!clip) return;
  eng::GameObject* go = eng::GameObject::Create(SOUND_OBJECT_NAME);
  auto* source = go->AddComponent<eng::AudioSource>();
  source->set_clip(clip);
  source->Play();
  audioSource = source;
  // The extra second keeps the object from being destroyed before the clip ends: a 0.5 s clip gets
  // 1.5 s.
  eng::Destroy(go, static_cast<float>(clip->length()) + 1.0f);
}

void CustomUIButton::SetScaleAcitve() { ScaleTo(activeSize); }

void CustomUIButton::SetScaleInActive(const std::function<void()>& endCallback) {
  // Runs before ScaleTo, so completion handlers act before the target starts to grow back.
  if (endCallback) endCallback();
  ScaleTo(inactiveSize);
}

void CustomUIButton::ScaleTo(float factor) {
  eng::Image* target = scaleTarget.get();
  if (!target) return;
  // One animation at a time: a release during the press animation takes over.
  scaleTween_.Kill();
  auto* rt = dynamic_cast<eng::RectTransform*>(&target->transform());
  // A target without a RectTransform has no UI size to animate, so it is scaled whatever
  // isBasedScale says.
  if (isBasedScale || !rt) {
    // Scaled around the centre; the pivot the layout uses comes back after
    // (the one found on creation: a killed animation never restored its own).
    eng::Handle<eng::RectTransform> rect(rt);
    const eng::Vec2 pivot = originPivot_;
    if (rt) SetPivotInPlace(*rt, {0.5f, 0.5f});
    scaleTween_ = eng::Tween::Scale(target->transform(), _originTargetScale * factor, SCALING_DURATION)
                      .SetUpdate(true)
                      .OnComplete([rect, pivot] {
                        // The shift uses the scale reached by now. With width 200, pivot x 0 and
                        // position 0, shrinking to 0.8 moves the position to 100, then back by 80
                        // to 20. Growing again adds 80, then takes off 100, and ends at 0.
                        if (eng::RectTransform* r = rect.get()) SetPivotInPlace(*r, pivot);
                      });
    return;
  }
  // The goal is a share of the recorded size, not the current one: 200 x 100 at 0.8 gives 160 x 80
  // even from halfway through another animation.
  scaleTween_ = eng::Tween::Size(*rt, _originTargetSize * factor, SCALING_DURATION).SetUpdate(true);
}

}  // namespace Velmo::Module::Core

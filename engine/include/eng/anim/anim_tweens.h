#pragma once
// Tweens of the animation renderers' colours: a clip's tint and alpha, a
// skeleton's colour and alpha. Built on the generic getter/setter tween and
// tagged with the component, so a tween ends silently when its clip or
// skeleton is destroyed, and Tweens::Kill(component) finds it.
// Game time, default ease (out-quad) like every tween. Main thread only.
#include "eng/core/math.h"
#include "eng/tween/tween_handle.h"

namespace eng {

class VectorClip;
class SkeletonAnimation;

TweenHandle TweenClipTint(VectorClip& clip, Color to, float duration);
// Only the alpha of the tint moves; its colour stays.
TweenHandle TweenClipAlpha(VectorClip& clip, float to, float duration);
TweenHandle TweenSkeletonColor(SkeletonAnimation& skeleton, Color to, float duration);
TweenHandle TweenSkeletonAlpha(SkeletonAnimation& skeleton, float to, float duration);

}  // namespace eng

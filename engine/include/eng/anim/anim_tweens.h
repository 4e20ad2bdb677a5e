#pragma once
// The animation renderers' overloads of eng::Tween: a clip's tint and alpha,
// a skeleton's colour and alpha. Built on the generic getter/setter tween and
// tagged with the component, so a tween ends silently when its clip or
// skeleton is destroyed, and Tweens::Kill(component) finds it.
// Game time, default ease (out-quad) like every tween. Main thread only.
#include "eng/core/math.h"
#include "eng/tween/tween.h"

namespace eng {

class VectorClip;
class SkeletonAnimation;

namespace Tween {

// The clip's tint, alpha included.
TweenHandle Color(VectorClip& clip, eng::Color to, float duration);
// Only the alpha of the tint moves; its colour stays.
TweenHandle Fade(VectorClip& clip, float to, float duration);
TweenHandle Color(SkeletonAnimation& skeleton, eng::Color to, float duration);
TweenHandle Fade(SkeletonAnimation& skeleton, float to, float duration);

}  // namespace Tween

}  // namespace eng

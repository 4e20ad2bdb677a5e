#pragma once
// VelmoExtensionMethod: static operations on lists, renderers and object
// trees: random choice and shuffling, alpha, fades and sorting of a whole
// tree, and the pop-in scale of titles and popups.
//
// Not a component and no state. "The object tree" of an object is the object
// and all its descendants, inactive ones included. Fades and the pop-in are
// tweens on game time (standing still at time scale 0); fades of a tree are
// tagged with the root object's instance number so that Kill(root) and the
// next FadeChildren(root) find them. Random draws come from the global
// stream (eng::Random::Current()), so a seeded run repeats.
// Main thread only.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "eng/anim/vector_clip.h"
#include "eng/core/error.h"
#include "eng/core/random.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/game_object.h"

namespace nautilo {

class VelmoExtensionMethod {
public:
  VelmoExtensionMethod() = delete;

  // In-place shuffle: for i = 0 .. count-2, swap element i with a uniformly
  // chosen j in [i, count). Every order is equally likely.
  template <class T> static void Shuffle(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i + 1 < count; ++i) {
      const int j = eng::Random::Current().Range(i, count);
      using std::swap;
      swap(list[i], list[j]);
    }
  }

  // A uniformly chosen element (a copy), or nullopt for an empty list: the
  // caller skips, since an empty list is what content with nothing to offer
  // looks like.
  template <class T> static std::optional<T> SelectRandom(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list[eng::Random::Current().Range(0, static_cast<int>(list.size()))];
  }

  // Sorting order of the object's sprite renderer, else of its vector clip.
  // Throws ArgumentError "order를 설정할 컴포턴트가 없습니다." when it has neither.
  static void SetTextureOrder(eng::GameObject& object, int order);

  // Alpha of the object's sprite renderer colour (red, green, blue kept),
  // else of its vector clip's tint. Throws ArgumentError
  // "alpha를 설정할 컴포턴트가 없습니다." when it has neither.
  static void SetAlpha(eng::GameObject& object, float alpha);
  static void SetAlpha(eng::SpriteRenderer& renderer, float alpha);
  static void SetAlpha(eng::VectorClip& clip, float alpha);

  // SetAlpha on every sprite renderer and vector clip of the tree.
  static void SetChildrenAlpha(eng::GameObject& object, float alpha);

  // Kills the tree's earlier fades (without completing them), then tweens the
  // alpha of every sprite renderer, vector clip, UI image and text label of
  // the tree to `alpha` over `fadeTime` seconds, each tagged with the object.
  static void FadeChildren(eng::GameObject& object, float alpha, float fadeTime);

  // Kills every tween tagged with the object, without completing them.
  static void Kill(eng::GameObject& object);

  // Tweens the clip's tint alpha to `alpha` over `fadeTime` seconds (untagged).
  static void Fade(eng::VectorClip& clip, float alpha, float fadeTime);

  // Sorting layer of every sprite renderer and vector clip of the tree.
  static void SetLayer(eng::GameObject& object, const std::string& layerName);

  // Seconds that `frameCount` frames of the clip take; 0 for a clip without
  // an asset (no frame rate), so waits on it end at once instead of never.
  static float GetTime(const eng::VectorClip& clip, int frameCount);

  // Adds `value` to (or subtracts it from) the sorting order of every
  // renderer of the tree: sprites, vector clips and other mesh-like
  // renderers (skeletons). UI canvases are not touched.
  static void IncreaseZOrder(eng::GameObject& object, int value);
  static void DecreaseZOrder(eng::GameObject& object, int value);

  // Pop-in: local scale (0.7, 0.7, 1) now, then to (1, 1, 1) in 0.3 s, out-back.
  static void ScaleAnimation(eng::Transform& transform);
};

}  // namespace nautilo

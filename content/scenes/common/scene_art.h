#pragma once
// Small helpers the scene builders place art with: a baked sprite or, where
// the art is not baked (logic tests run without assets), a coloured quad; a
// sprite object on a sorting layer; a looping clip; the sea backdrop.
// Main thread only.
#include <memory>
#include <string>

#include "eng/core/math.h"
#include "eng/render/camera.h"
#include "eng/render/sprite.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/transform.h"

namespace eng {
struct ClipAsset;
class VectorClipController;
}  // namespace eng

namespace nautilo::content {

// The baked sprite at `path`, or a plain quad of `size` units in `fallback`
// when the art is missing (first runs before the bake, tests).
std::shared_ptr<eng::Sprite> SpriteOr(const std::string& path, eng::Color fallback, eng::Vec2 size,
                                      eng::Vec2 pivot = {0.5f, 0.5f});

// A new object `name` with a sprite renderer: at world `at`, or at local
// `at` under `parent`.
eng::SpriteRenderer* Place(const std::string& name, std::shared_ptr<eng::Sprite> sprite, eng::Vec3 at,
                           const char* layer, int order, eng::Transform* parent = nullptr);

// The baked clip at `path`, or nullptr with one warning naming the
// chapter's scenes ("<chapter> scenes: clip ... is not baked").
std::shared_ptr<eng::ClipAsset> ChapterClipOrNull(const std::string& path, const std::string& chapter);

// A new object `name` playing the clip at `clipPath` in a loop, at world
// `at` (local under `parent`), scaled by `scale`, on `layer` at `order`;
// nullptr (one warning) when the clip is not baked.
eng::VectorClipController* PlaceClip(const std::string& name, const std::string& clipPath, eng::Vec3 at, float scale,
                                     const char* layer, int order, eng::Transform* parent = nullptr);

// A clip player on a new object `name` under `parent` at local `at`, scaled
// by `scale`, playing `clip` (nullptr: a clip that is not baked) from its
// first frame when it is first shown, looping or once, on `layer` at `order`.
eng::VectorClipController* AddClipChild(const std::string& name, eng::Transform& parent,
                                        std::shared_ptr<eng::ClipAsset> clip, eng::Vec3 at, eng::Vec3 scale,
                                        const char* layer, int order, bool loop);

// The main camera of the game's scenes: 10 units tall at the origin, sea blue
// behind everything, keeping the design aspect.
eng::Camera* MakeSeaCamera();
// Far water, the reef and the sand floor across the bottom of the screen.
void PlaceSeaBackdrop();
// The seaweed strip in front of everything at the bottom.
void PlaceSeaweed();

}  // namespace nautilo::content

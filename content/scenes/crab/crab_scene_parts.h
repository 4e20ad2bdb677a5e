#pragma once
// What both crab scenes are drawn from: the beach (sky, water's edge, sand,
// clouds), the chapter's characters as animators of named clips, and small
// makers for the pieces the steps are wired to. Main thread only.
#include <initializer_list>
#include <string>

#include "eng/anim/vector_clip_controller.h"
#include "eng/core/math.h"
#include "eng/scene/transform.h"

namespace nautilo {
class SwfSimpleAnimator;
}

namespace nautilo::content {

// The chapter's art folders.
inline constexpr const char* kCrabArt = "Art/Chapters/Crab/";
inline constexpr const char* kCrabClips = "Clips/Chapters/Crab/";

// One animation of a character: the animator's key, the clip, looping or once.
struct CrabAnim {
  const char* name;
  const char* clipPath;
  eng::ClipLoopMode loop = eng::ClipLoopMode::Loop;
};

// A character `name` at `at` (local under `parent`): a SwfSimpleAnimator
// over one child per animation, each playing its clip scaled by `scale` on
// `layer` at `order` (the character's own object keeps unit scale, which
// the tongs game's ending pulses from). The first animation shows and plays; the others wait
// hidden until the animator plays them. An animation whose clip is not
// baked is left out (one warning).
SwfSimpleAnimator* AddCrabCharacter(const std::string& name, eng::Vec3 at, float scale,
                                    std::initializer_list<CrabAnim> anims, const char* layer, int order,
                                    eng::Transform* parent = nullptr);

// The still sky with the far sea and the sun, behind everything.
void PlaceBeachSky();
// The still beach in front of it (the water's edge, the sand, the clouds),
// for the bubble game; the tongs game scrolls these.
void PlaceStillBeach();

// A clip that waits stopped on its first frame until the game plays it.
eng::VectorClipController* PlaceWaitingClip(const std::string& name, const std::string& clipPath, eng::Vec3 at,
                                            float scale, const char* layer, int order,
                                            eng::Transform* parent = nullptr);

}  // namespace nautilo::content

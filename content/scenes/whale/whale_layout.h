#pragma once
// Where the whale chapter's scenes put things (world units; the camera is 10
// tall at the origin, 17.8 wide at 16:9). The cut-scene films are drawn on
// the same stage by tools/clipgen/whale_clips.py, so a cut from a film to a
// game (or back) does not jump: change both together.
#include "eng/core/math.h"

namespace nautilo::content::whale {

// The find game's three hiding places, drawn at kPlaceScale; the mother
// hides behind the coral reef, the baby behind the seaweed, the rocks hide
// no one (they wobble and bubble all the same).
inline constexpr float kPlaceScale = 0.8f;
inline constexpr eng::Vec3 kSeaweedAt{-6.0f, -2.7f, 0};
inline constexpr eng::Vec3 kRockAt{0.0f, -2.7f, 0};
inline constexpr eng::Vec3 kCoralAt{6.0f, -2.7f, 0};
// Touch boxes over the places (world units): wider than a child's finger by far.
inline constexpr eng::Vec2 kPlaceTouchSize{5.0f, 3.6f};
// Where the whales come out (the appear clips end at this pose): over their
// places, facing the middle of the screen.
inline constexpr eng::Vec3 kMomFoundAt{6.0f, 0.0f, 0};
inline constexpr eng::Vec3 kBabyFoundAt{-6.0f, -0.2f, 0};
inline constexpr float kMomScale = 0.9f;
inline constexpr float kBabyScale = 1.0f;

// The song game: the mother starts left of the middle, the baby behind her.
inline constexpr eng::Vec3 kSongMomAt{-2.5f, 0.3f, 0};
inline constexpr eng::Vec3 kSongBabyAt{-5.6f, -0.6f, 0};
// Bubbles are made in this box just beyond the right edge and ride the
// bubble layer to the left.
inline constexpr eng::Vec3 kBubbleBoxAt{11.0f, 0.2f, 0};
inline constexpr eng::Vec2 kBubbleBoxSize{1.0f, 6.0f};

}  // namespace nautilo::content::whale

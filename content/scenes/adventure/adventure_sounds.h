#pragma once
// The adventure chapter's keyed sounds, added under the scene's
// AudioController object by its builder.
#include <array>
#include <string_view>

#include "eng/scene/transform.h"

namespace nautilo::content {

// The animals the voyage can meet: their scene objects, panel icons and
// window animators are named so, and so are their lines
// ("lumora_<name>1" when met, "lumora_<name>2" in the window).
inline constexpr std::array<std::string_view, 8> kAdventureAnimals = {
    "whale", "shark", "crab", "turtle", "fish", "blowfish", "seal", "penguin",
};

// "bgm_adventure", "lumora_wonder", "return", "move", "done", "haha", the
// window's "window_pop", and both lines of every animal.
void AddAdventureSounds(eng::Transform& controller);

}  // namespace nautilo::content

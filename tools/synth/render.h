#pragma once
// Renders a parsed recipe to mono samples in -1..1, normalised so that the
// loudest sample sits at the recipe's peak (dBFS). Deterministic: noise and
// jitter come from the recipe's seed, never from the clock. A looping recipe
// is rendered with everything that rings past its end (releases, echoes)
// wrapped onto its start, so the last sample runs on into the first.
#include <vector>

#include "recipe.h"

namespace nautilo::synth {

constexpr int kSampleRate = 44100;

// Throws RecipeError when the recipe renders to silence or has no length.
std::vector<float> Render(const Recipe& recipe, int sampleRate = kSampleRate);

}  // namespace nautilo::synth

// nautilo_synth: renders one sound recipe to one or more 16-bit WAV files.
//   nautilo_synth IN.recipe OUT.wav [MORE.wav...]
// Every output gets the same samples (a sound baked under two resource paths).
#include <cstdio>
#include <exception>
#include <filesystem>

#include "recipe.h"
#include "render.h"
#include "wav.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s IN.recipe OUT.wav [MORE.wav...]\n", argv[0]);
    return 2;
  }
  try {
    auto recipe = nautilo::synth::LoadRecipe(argv[1]);
    auto samples = nautilo::synth::Render(recipe);
    for (int i = 2; i < argc; ++i) {
      std::filesystem::path out(argv[i]);
      if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
      nautilo::synth::WriteWav16(out, samples, nautilo::synth::kSampleRate);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
  return 0;
}

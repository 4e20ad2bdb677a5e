// libFuzzer harness: the WAV path of AudioClip::LoadBytes (header walk, PCM
// and float conversion, resampler).
// A refusal of the documented kind is not a finding; a crash, a sanitizer
// report, a hang, a leak or any other exception is.
#include <cstddef>
#include <cstdint>
#include <span>

#include "eng/audio/audio_clip.h"
#include "eng/core/error.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    eng::AudioClip::LoadBytes(std::span<const std::uint8_t>(data, size), "fuzz.wav");
  } catch (const eng::ResourceError&) {}
  return 0;
}

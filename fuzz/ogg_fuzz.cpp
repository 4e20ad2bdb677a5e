// libFuzzer harness for the Ogg Vorbis path of AudioClip::LoadBytes (page
// check, decoder, resampler). Every input is tried twice: as it is, and with
// each page's checksum recomputed, so mutations also get past the page check
// and reach the decoder. A bad file must end as a ResourceError; anything
// else (a crash, a sanitizer report, another exception, a leak, an
// allocation over -malloc_limit_mb) is a finding. How to build and run it:
// docs/engine/fuzz.md.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "eng/audio/audio_clip.h"
#include "eng/core/error.h"
#include "engine/audio/ogg_pages.h"

namespace {

void Load(const std::vector<uint8_t>& bytes) {
  try {
    eng::AudioClip::LoadBytes(bytes, "fuzz.ogg");
  } catch (const eng::ResourceError&) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  Load(bytes);
  if (audio_test::RepairOggChecksums(bytes)) Load(bytes);
  return 0;
}

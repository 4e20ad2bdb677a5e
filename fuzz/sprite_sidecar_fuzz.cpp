// libFuzzer harness: the ".sprite.json" sidecar beside a sprite's PNG.
// A refusal of the documented kind is not a finding; a crash, a sanitizer
// report, a hang, a leak or any other exception is.
#include <cstddef>
#include <cstdint>

#include "eng/core/error.h"
#include "eng/data/json.h"
#include "fuzz_input.h"
#include "render/sprite_sidecar.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)eng::ParseSpriteSidecar(eng::json::ParseOrThrow(fuzz::Text(data, size), "fuzz.sprite.json"),
                                  "fuzz.sprite.json");
  } catch (const eng::ResourceError&) {}
  return 0;
}

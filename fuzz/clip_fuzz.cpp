// libFuzzer harness: ParseClip on a ".clip.json" document.
// A refusal of the documented kind is not a finding; a crash, a sanitizer
// report, a hang, a leak or any other exception is.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "anim_fuzz.h"
#include "eng/anim/clip_asset.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ParseAsset(data, size, "fuzz.clip.json", [](const eng::json::Json& doc, const std::string& source) {
    std::shared_ptr<eng::ClipAsset> clip = eng::ParseClip(doc, source, fuzz::FakeSprites());
    (void)clip->FindSequence("idle");
  });
  return 0;
}

// libFuzzer harness: ParseKeyframes on an ".anim.json" document, then samples its curves.
// A refusal of the documented kind is not a finding; a crash, a sanitizer
// report, a hang, a leak or any other exception is.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "anim_fuzz.h"
#include "eng/anim/curve.h"
#include "eng/anim/keyframe_asset.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ParseAsset(data, size, "fuzz.anim.json", [](const eng::json::Json& doc, const std::string& source) {
    std::shared_ptr<eng::KeyframeAsset> anim = eng::ParseKeyframes(doc, source);
    for (const eng::KeyframeCurve& curve : anim->curves)
      for (float t : {-1.0f, 0.0f, 0.5f * anim->duration, anim->duration, 1e9f}) (void)eng::SampleCurve(curve.keys, t);
  });
  return 0;
}

// libFuzzer harness: ParseSkeleton on a ".skel.json" document.
// A refusal of the documented kind is not a finding; a crash, a sanitizer
// report, a hang, a leak or any other exception is.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "anim_fuzz.h"
#include "eng/anim/skeleton_asset.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ParseAsset(data, size, "fuzz.skel.json", [](const eng::json::Json& doc, const std::string& source) {
    std::shared_ptr<eng::SkeletonAsset> skeleton = eng::ParseSkeleton(doc, source, fuzz::FakeSprites());
    (void)skeleton->FindBone("root");
    (void)skeleton->FindSlot("body");
    (void)skeleton->FindAnimation("idle");
  });
  return 0;
}

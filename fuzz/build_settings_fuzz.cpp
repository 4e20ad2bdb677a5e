// libFuzzer harness: BuildSettings::FromConfig on a build-settings document.
// A refusal of the documented kind is not a finding; a crash, a sanitizer
// report, a hang, a leak or any other exception is.
#include <cstddef>
#include <cstdint>

#include "eng/data/config.h"
#include "fuzz_input.h"
#include "game/core/build_settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

// Bad values warn and keep the built-in defaults; nothing throws.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const eng::Config config = eng::Config::FromText(fuzz::Text(data, size), "build_settings.json");
  const nautilo::BuildSettings settings = nautilo::BuildSettings::FromConfig(config);
  (void)settings.ServerUrl(false, "init");
  (void)settings.ServerUrl(true, "/log");
  (void)settings.StorePageForPackage("com.example.app");
  (void)settings.StorePageForAppStoreId();
  return 0;
}

// libFuzzer harness: InputScript::Parse (the scripted-input files of
// playthroughs and screenshots).
// A refusal of the documented kind is not a finding; a crash, a sanitizer
// report, a hang, a leak or any other exception is.
#include <cstddef>
#include <cstdint>

#include "eng/core/error.h"
#include "eng/input/input_script.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)eng::InputScript::Parse(fuzz::Text(data, size), "fuzz.input");
  } catch (const eng::ResourceError&) {}
  return 0;
}

// libFuzzer harness: RichText::Parse, Strip and ParseColor on label text.
// A refusal of the documented kind is not a finding; a crash, a sanitizer
// report, a hang, a leak or any other exception is.
#include <cstddef>
#include <cstdint>

#include "eng/ui/rich_text.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

// Markup never throws: what is not a tag is text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::Text(data, size);
  (void)eng::RichText::Parse(text, true);
  (void)eng::RichText::Parse(text, false);
  (void)eng::RichText::Strip(text);
  eng::Color color;
  (void)eng::RichText::ParseColor(text, color);
  return 0;
}

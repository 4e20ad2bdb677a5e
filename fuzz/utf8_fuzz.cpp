// libFuzzer harness: the UTF-8 decoder, encoder and sanitiser.
// A refusal of the documented kind is not a finding; a crash, a sanitizer
// report, a hang, a leak or any other exception is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "eng/ui/utf8.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

// Besides not crashing, the functions must agree with each other: decoding
// and encoding gives well-formed UTF-8 that decodes to the same code points,
// and stepping with SequenceLength always moves forward.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  const std::vector<char32_t> cps = eng::utf8::Decode(text);
  const std::string encoded = eng::utf8::Encode(cps);
  if (eng::utf8::Decode(encoded) != cps) __builtin_trap();
  const std::string clean = eng::utf8::Sanitize(text);
  if (eng::utf8::Sanitize(clean) != clean) __builtin_trap();
  for (std::string_view rest = text; !rest.empty();) {
    const std::size_t n = eng::utf8::SequenceLength(rest);
    if (n == 0 || n > rest.size()) __builtin_trap();
    rest.remove_prefix(n);
  }
  return 0;
}

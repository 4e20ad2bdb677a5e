// libFuzzer harness: Records::Parse, the dev server's records file.
// RecordsError is the documented refusal; a crash, a sanitizer report, a
// hang, a leak or any other exception is a finding.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "records.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)nautilo::devserver::Records::Parse(fuzz::Text(data, size), "records.json").ImageNames();
  } catch (const nautilo::devserver::RecordsError&) {}
  return 0;
}

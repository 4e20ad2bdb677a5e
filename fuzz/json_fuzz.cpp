// libFuzzer harness: json::Parse and Config::FromText (every JSON document the engine reads).
// A refusal of the documented kind is not a finding; a crash, a sanitizer
// report, a hang, a leak or any other exception is.
#include <cstddef>
#include <cstdint>
#include <string>

#include "eng/data/config.h"
#include "eng/data/json.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

// Neither reader throws: a bad document is an error text or an empty config.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::Text(data, size);
  eng::json::ParseResult parsed = eng::json::Parse(text, "fuzz.json");
  if (parsed.ok() == !parsed.error.empty()) __builtin_trap();
  const eng::Config config = eng::Config::FromText(text, "fuzz.json");
  std::string s;
  bool b = false;
  int i = 0;
  std::int64_t l = 0;
  double d = 0;
  for (const char* key : {"a", "key", "0"}) {
    config.Read(key, s);
    config.Read(key, b);
    config.Read(key, i);
    config.Read(key, l);
    config.Read(key, d);
  }
  return 0;
}

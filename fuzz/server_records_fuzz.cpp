// libFuzzer harness: ParseInitResponse and ParseLogResponse (the game's
// reading of the server's answers).
// A refusal of the documented kind is not a finding; a crash, a sanitizer
// report, a hang, a leak or any other exception is.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "game/server/server_records.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

// A bad body is no record (with a warning); nothing throws.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto body = fuzz::Text(data, size);
  (void)Velmo::Module::Server::ParseInitResponse(body);
  (void)Velmo::Module::Server::ParseLogResponse(body);
  return 0;
}

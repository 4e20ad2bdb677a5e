#pragma once
// What every harness shares: the input as text, and a quiet log (a warning
// per mutated input would drown the fuzzer's own output and slow it down).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "eng/core/log.h"

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Call from LLVMFuzzerInitialize. NAUTILO_FUZZ_LOG=1 keeps the log (to read
// what a finding's input makes the reader say).
void QuietLog();

}  // namespace fuzz

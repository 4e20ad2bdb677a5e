#pragma once
// Whole-file writes that never leave a file cut short: the bytes go to a
// temporary file beside the target, which is renamed over the target only
// once every byte was written and the file closed without error (a full
// disk shows at the write, the flush or the close). Keeps no state; two
// writers of the same path at once are not supported.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace eng {

// True when `path` now holds exactly `bytes`. False when it could not be
// written, with `error` saying why; `path` is then as it was before and the
// temporary file is gone. A `path` that exists as anything but a regular
// file (a device, a folder) is refused.
bool WriteFileAtomically(const std::filesystem::path& path, const uint8_t* bytes, size_t size, std::string& error);

}  // namespace eng

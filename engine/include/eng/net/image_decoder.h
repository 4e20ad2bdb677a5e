#pragma once
// Turns downloaded bytes into an Image, treating them as hostile: the format
// is sniffed from the bytes (never from a Content-Type), the declared size is
// read from the PNG IHDR or the JPEG SOF header and checked before anything
// is decoded, so a tiny body that claims 100000x100000 costs nothing.
// Accepts PNG and JPEG only (the formats whose size can be read up front).
// A JPEG must end with its end-of-image marker: a cut-off one is refused
// rather than padded. Main thread only: the decoder keeps global error state.
#include <cstddef>
#include <string>
#include <string_view>

#include "eng/net/image.h"

namespace eng::net {

inline constexpr int kMaxImageSide = 4096;

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageHeader {
  ImageFormat format = ImageFormat::Unknown;
  int width = 0;
  int height = 0;
};

// Reads the format and the declared size without decoding. Returns false
// with `error` set when the bytes are not a PNG/JPEG header we can read.
bool ReadImageHeader(std::string_view bytes, ImageHeader& header, std::string& error);

// Checks size (bytes <= maxBytes, each side 1..kMaxImageSide), then decodes
// to RGBA8. Returns false with `error` set for anything else; never throws.
bool DecodeImage(std::string_view bytes, std::size_t maxBytes, Image& out, std::string& error);

}  // namespace eng::net

#pragma once
// The one place where image files become pixels, for sprites and downloads
// alike. Bytes are treated as hostile: the format is sniffed from the bytes
// (never from a name or a Content-Type), and the declared size is read from
// the PNG IHDR or the JPEG SOF header and checked against the caller's
// limits before any pixel buffer exists, so a tiny file that claims
// 100000x100000 costs nothing. PNG and JPEG only (the formats whose size can
// be read up front). A cut-off file is refused, never padded: a PNG must be
// whole up to IEND, a JPEG must end with its end-of-image marker.
// Never throws; reentrant (no global error state), so any thread may call.
#include <cstddef>
#include <string>
#include <string_view>

#include "eng/image/image.h"

namespace eng::image {

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageHeader {
  ImageFormat format = ImageFormat::Unknown;
  int width = 0;
  int height = 0;
};

// What a caller accepts. Both bounds are checked before decoding.
struct ImageLimits {
  std::size_t maxBytes = 0;  // the encoded size
  int maxSide = 0;           // each of width and height, in pixels
};

// Reads the format and the declared size without decoding. Returns false
// with `error` set when the bytes are not a PNG/JPEG header we can read.
bool ReadImageHeader(std::string_view bytes, ImageHeader& header, std::string& error);

// Checks bytes <= limits.maxBytes and each side in 1..limits.maxSide, then
// decodes to RGBA8. Returns false with `error` set (and `out` empty) for
// anything else.
bool DecodeImage(std::string_view bytes, const ImageLimits& limits, Image& out, std::string& error);

// The same for a file: refuses one larger than limits.maxBytes before
// reading it.
bool DecodeImageFile(const std::string& path, const ImageLimits& limits, Image& out, std::string& error);

}  // namespace eng::image

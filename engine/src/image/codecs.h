#pragma once
// The decoders behind DecodeImage, one per format, each in the backend of
// its library (backends/libpng/image, backends/libjpeg/image). They run only
// after the header was read and checked: `header` holds the declared size,
// which the decoder must find again in the file. They allocate the pixels
// and leave `out` empty on failure.
#include <string>
#include <string_view>

#include "eng/image/image_decoder.h"

namespace eng::image::detail {

bool DecodePng(std::string_view bytes, const ImageHeader& header, Image& out, std::string& error);
bool DecodeJpeg(std::string_view bytes, const ImageHeader& header, Image& out, std::string& error);

}  // namespace eng::image::detail

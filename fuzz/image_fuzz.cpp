// libFuzzer harness for the image decoder (PNG through libspng, JPEG through
// libjpeg-turbo, and our own header checks in front of them). Any crash,
// sanitizer report, leak or timeout is a finding; a refusal is not.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "eng/image/image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  eng::image::ImageHeader header;
  std::string error;
  eng::image::ReadImageHeader(bytes, header, error);
  // The download limits: sides up to 4096 keep each run within the
  // fuzzer's memory limit while reaching every decoder path.
  eng::image::Image image;
  if (eng::image::DecodeImage(bytes, {size, 4096}, image, error) &&
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
    __builtin_trap();  // a decoded image must hold exactly its pixels
  return 0;
}

#pragma once
// A decoded picture in memory: 8-bit RGBA, rows top to bottom, no padding
// (pixels.size() == width * height * 4). Not a GPU texture; the renderer
// uploads it. A plain value: copy or move freely, any thread.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::image {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  bool empty() const { return width == 0 || height == 0; }
  // Pixel (x, y) as 0xRRGGBBAA. x < width, y < height: the caller checks.
  std::uint32_t At(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  }
};

}  // namespace eng::image

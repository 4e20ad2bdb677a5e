#pragma once
// What GetImage hands back, and the rule for downloads: the picture is
// decoded by eng/image (PNG and JPEG only, size read before decoding) and
// refused when a side is over kMaxImageSide.
#include "eng/image/image.h"

namespace eng::net {

using Image = image::Image;

inline constexpr int kMaxImageSide = 4096;

}  // namespace eng::net

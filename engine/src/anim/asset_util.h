#pragma once
// Small helpers shared by the clip, skeleton and keyframe loaders.
#include <cmath>
#include <string>
#include <string_view>

#include "eng/core/math.h"
#include "eng/data/json.h"
#include "eng/render/draw_list.h"

namespace eng::anim_detail {

// "Clips/Animals/Whale/idle" -> "idle"; also drops a file's extensions.
std::string LastSegment(std::string_view path);

// translate * rotate(deg, counter-clockwise) * scale.
inline Affine2 MakeTrs(float x, float y, float rotDeg, float sx, float sy) {
  float r = rotDeg * kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {c * sx, s * sx, -s * sy, c * sy, x, y};
}

// json::Read for a float that must also be finite (NaN cannot come from JSON,
// but huge exponents overflow to inf). Returns true when `out` was set.
bool ReadFinite(const json::Json& obj, std::string_view key, float& out);

// Logs "<source>: <message>" as a warning.
void Warn(std::string_view source, std::string_view message);

}  // namespace eng::anim_detail

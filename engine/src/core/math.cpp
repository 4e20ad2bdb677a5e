/*
 * Does the arithmetic for rotations, colours, bounds and 4x4 matrices, keeping no state between
 * calls. Rotations are quaternions built from degrees, and Mat4::TRS turns one into matrix columns
 * by rotating the three axes. Matrices are stored column by column with the translation in m[12]
 * to m[14], and vectors multiply from the right. In a product of quaternions or matrices the
 * right-hand factor therefore acts first.
 */
#include "eng/core/math.h"

#include <cctype>
#include <cstring>

namespace eng {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  // A quaternion stores half the angle: 90 degrees about y gives sin and cos of 45 degrees, so (0,
  // 0.707, 0, 0.707).
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // Rotation order z, then x, then y: q = qy * qx * qz.
  return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 here.
  if (r < 0) r += 360.0f;
  // Adding 360 to a tiny negative such as -1e-9 rounds to exactly 360, which must become 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler() for the z-x-y order.
  float sinx = 2.0f * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin would return NaN.
  sinx = std::clamp(sinx, -1.0f, 1.0f);
  float ax, ay, az;
  // With x near 90 or -90 degrees, y and z turn about the same line and both atan2 arguments in
  // the general case shrink to zero. The whole turn is given to y, and z is reported as 0.
  if (std::fabs(sinx) > 0.99999f) {
    ax = std::copysign(90.0f, sinx);
    ay = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
    az = 0;
    // With z at 0 the first atan2 argument is minus the sine of y, so the sign is turned back.
    ay = -ay;
  } else {
    ax = std::asin(sinx) * kRad2Deg;
    ay = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
    az = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
  }
  return {Wrap360(ax), Wrap360(ay), Wrap360(az)};
}

Quat Quat::operator*(Quat o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expanded form of q * v * conjugate(q), which is right only for a unit quaternion.
Vec3 Quat::Rotate(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = Vec3::Cross(u, v) * 2.0f;
  return v + t * w + Vec3::Cross(u, t);
}

Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  // Dividing by a length this near zero would give huge or NaN parts, so a default Quat is
  // returned.
  if (l < 1e-12f) return {};
  return {x / l, y / l, z / l, w / l};
}

Quat Quat::Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }

Quat Quat::SlerpUnclamped(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation. Flipping b when the dot product is negative takes the shorter
  // way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(th) approaches zero and the division below breaks down, so
  // blend linearly and normalize.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
  }
  float th = std::acos(std::min(d, 1.0f));
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  // Past the ends the weights no longer sum to a unit rotation.
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

float Quat::Angle(Quat a, Quat b) {
  // The absolute value makes q and -q count as the same rotation, at angle 0.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Takes six or eight hex digits after an optional '#'; with six, alpha stays 255. The output is
// written only once every digit has parsed, so a failure leaves it unchanged. The pair "80" gives
// 8 * 16 + 0 = 128.
bool Color::FromHex(const char* text, Color& out) {
  if (!text) return false;
  if (*text == '#') ++text;
  size_t n = std::strlen(text);
  if (n != 6 && n != 8) return false;
  uint8_t v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    v[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  out = FromRgba8(v[0], v[1], v[2], v[3]);
  return true;
}

void Bounds::Encapsulate(Vec3 p) {
  Vec3 mn = min(), mx = max();
  mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
  mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
  *this = FromMinMax(mn, mx);
}

Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
  Mat4 out;
  // Each column is where a unit axis lands: no rotation and scale (2, 1, 1) give (2, 0, 0) as the
  // first column.
  Vec3 cx = r.Rotate({1, 0, 0}) * s.x, cy = r.Rotate({0, 1, 0}) * s.y, cz = r.Rotate({0, 0, 1}) * s.z;
  out.m[0] = cx.x;
  out.m[1] = cx.y;
  out.m[2] = cx.z;
  out.m[3] = 0;
  out.m[4] = cy.x;
  out.m[5] = cy.y;
  out.m[6] = cy.z;
  out.m[7] = 0;
  out.m[8] = cz.x;
  out.m[9] = cz.y;
  out.m[10] = cz.z;
  out.m[11] = 0;
  out.m[12] = t.x;
  out.m[13] = t.y;
  out.m[14] = t.z;
  out.m[15] = 1;
  return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
      r.at(row, c) = s;
    }
  return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation, as suits directions and offsets rather than positions.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::InverseAffine() const {
  // Inverse of the upper 3x3 by cofactors, then the translation.
  float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
  float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  Mat4 r;
  if (std::fabs(det) < 1e-20f) {
    // A zero scale has no inverse: map everything to the origin rather than to NaN.
    for (float& v : r.m) v = 0;
    r.m[15] = 1;
    return r;
  }
  float inv = 1.0f / det;
  r.m[0] = A * inv;
  r.m[4] = -(b * i - c * h) * inv;
  r.m[8] = (b * f - c * e) * inv;
  r.m[1] = B * inv;
  r.m[5] = (a * i - c * g) * inv;
  r.m[9] = -(a * f - c * d) * inv;
  r.m[2] = C * inv;
  r.m[6] = -(a * h - b * g) * inv;
  r.m[10] = (a * e - b * d) * inv;
  r.m[3] = r.m[7] = r.m[11] = 0;
  r.m[15] = 1;
  Vec3 t{m[12], m[13], m[14]};
  // Undoing p' = M p + t gives p = inv(M) p' - inv(M) t, so the new translation is the negated
  // image of t. The 3x3 part must be filled in first, since MultiplyVector reads it. Scale 2 with
  // t = (4, 0, 0) gives (-2, 0, 0).
  Vec3 it = r.MultiplyVector(t);
  r.m[12] = -it.x;
  r.m[13] = -it.y;
  r.m[14] = -it.z;
  return r;
}

}  // namespace eng

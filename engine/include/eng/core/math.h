/*
 * Supplies the small value types that carry positions, rotations, colours and boxes, with most of
 * the arithmetic inline and constexpr where no square root is involved. Vec2 widens to Vec3,
 * Bounds is built from Vec3, and Mat4::TRS joins a translation, a Quat rotation and a scale into
 * one transform. The == operators compare floats exactly, so computed results need a tolerance
 * such as mathf::Approximately. The Lerp functions of the vectors and Color extrapolate when t
 * leaves 0..1, while mathf::Lerp clamps it.
 */
#pragma once
// Plain value types of the engine: vectors, quaternions, colours, rectangles,
// axis-aligned bounds and a 4x4 affine matrix. No allocation, no globals.
// Angles given to or returned from the Euler helpers are in degrees.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  Vec2 Normalized() const {
    float l = Length();
    // The threshold avoids dividing by zero. A vector this short, or one with a NaN length, comes
    // back as zero, so callers can't assume the result has length 1.
    return l > 1e-12f ? Vec2{x / l, y / l} : Vec2{};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  // t is used as given: from 0 to 10, t = 1.5 yields 15.
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected and lands at z = 0.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 Normalized() const {
    float l = Length();
    return l > 1e-12f ? *this / l : Vec3{};
  }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the arguments sets the sign: x cross y, (1,0,0) and (0,1,0), gives (0,0,1), and
  // swapping them gives (0,0,-1).
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// Unit quaternion (x, y, z, w). Euler angles are applied z, then x, then y
// (the usual order of 2D engines); 2D code only ever uses the z angle.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat Identity() { return {}; }
  static Quat AngleAxis(float degrees, Vec3 axis);
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat EulerZ(float zDeg) { return Euler(0, 0, zDeg); }
  Vec3 EulerAngles() const;  // each in [0, 360)
  float EulerZ() const { return EulerAngles().z; }
  Quat operator*(Quat o) const;
  Vec3 Rotate(Vec3 v) const;
  // Negating the vector part inverts only a quaternion of unit length; normalize first if repeated
  // products may have drifted.
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const;
  static Quat Slerp(Quat a, Quat b, float t);
  // Slerp that keeps going past the ends (t outside 0..1), for overshooting curves.
  static Quat SlerpUnclamped(Quat a, Quat b, float t);
  static float Angle(Quat a, Quat b);  // degrees between two rotations
  // Compares components, so q and -q count as different although they describe the same rotation.
  bool operator==(const Quat&) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Tints channel by channel, alpha included: two half-transparent colours multiply to alpha 0.25.
  // Nothing is clamped.
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  // "#RRGGBB" or "#RRGGBBAA" (the # is optional). Returns false and leaves
  // out unchanged when the text is not a colour.
  static bool FromHex(const char* text, Color& out);
  // Dividing by 255 rather than 256 makes a full byte exactly 1; 51 becomes 0.2.
  static constexpr Color FromRgba8(uint8_t r8, uint8_t g8, uint8_t b8, uint8_t a8 = 255) {
    return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
  }
};

// Rectangle by its lower-left corner and size (y up).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
  // The lower and left edges are inside, the upper and right ones are not, so a point on the
  // border of two adjoining rectangles belongs to just one. A zero or negative size contains
  // nothing.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  // Strict comparisons: rectangles that merely touch do not overlap. With x = 0, width 10 against
  // x = 10, the test 10 < 10 fails.
  constexpr bool Overlaps(const Rect& o) const { return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax(); }
  constexpr bool operator==(const Rect&) const = default;
};

// Axis-aligned box by centre and half-size (extents).
struct Bounds {
  Vec3 center, extents;
  // There is no empty state: the default box is a single point at the origin, which Contains
  // accepts.
  constexpr Bounds() = default;
  // Takes the full size, not the extents: a width of 4 around x = 0 stores 2 and spans -2 to 2.
  constexpr Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}
  constexpr Vec3 size() const { return extents * 2.0f; }
  constexpr Vec3 min() const { return center - extents; }
  constexpr Vec3 max() const { return center + extents; }
  // Both ends are inclusive, unlike Rect::Contains. A box flat in z accepts only points at exactly
  // that z; Contains2D ignores depth.
  constexpr bool Contains(Vec3 p) const {
    return p.x >= min().x && p.x <= max().x && p.y >= min().y && p.y <= max().y && p.z >= min().z && p.z <= max().z;
  }
  constexpr bool Contains2D(Vec2 p) const {
    return p.x >= min().x && p.x <= max().x && p.y >= min().y && p.y <= max().y;
  }
  void Encapsulate(Vec3 p);
  // Two opposite corners are enough, since every other corner of an axis-aligned box takes its
  // coordinates from them.
  void Encapsulate(const Bounds& b) {
    Encapsulate(b.min());
    Encapsulate(b.max());
  }
  // Needs mn <= mx on each axis; otherwise the extents turn negative and Contains rejects every
  // point. For x from 2 to 6 the centre is 4 and the extent 2.
  static Bounds FromMinMax(Vec3 mn, Vec3 mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }
};

// Column-major 4x4 matrix, used as an affine transform.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 Identity() { return {}; }
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  Mat4 operator*(const Mat4& o) const;
  Vec3 MultiplyPoint(Vec3 p) const;
  Vec3 MultiplyVector(Vec3 v) const;
  Mat4 InverseAffine() const;
  // Columns lie one after another, so row 1 of column 3 is m[13]. Indices are not checked.
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
};

namespace mathf {
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// t is clamped to [0, 1], so the result stays between a and b (like
// InverseLerp); for overshoot and extrapolation use LerpUnclamped.
inline float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// The equality test prevents a division by zero. Descending ranges work too: a = 10, b = 0, v =
// 2.5 gives -7.5 / -10 = 0.75.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// The tolerance is absolute, not relative: from 128 up, neighbouring floats lie further apart than
// the default eps, so pass a larger one there.
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }
// Repeat t into [0, length).
inline float Repeat(float t, float length) {
  // floor rounds towards minus infinity, so negative t wraps upwards: t = -1, length = 5 gives -1
  // + 5 = 4. The clamp catches results that rounding pushes just outside the range.
  return length <= 0 ? 0 : std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float PingPong(float t, float length) {
  // Repeating over twice the length gives one trip up and one back, which the next line folds:
  // with length 3, t = 4 gives 3 - |4 - 3| = 2.
  float r = Repeat(t, length * 2);
  return length - std::fabs(r - length);
}
inline float MoveTowards(float current, float target, float maxDelta) {
  // Landing on the target within the last step prevents overshoot and lets callers test for
  // arrival with ==: from 0 to 10 by 3 goes 3, 6, 9, 10. A negative maxDelta moves away from the
  // target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
}  // namespace mathf

}  // namespace eng

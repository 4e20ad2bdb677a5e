#include "sdl/render/software_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace eng::sdl {

namespace {

// Half of what the filler's int holds: room for its own rounding and sums.
constexpr int64_t kLimit = int64_t{1} << 30;
// Coordinates past this are not worth mirroring SDL's int maths for: cut.
constexpr float kFar = static_cast<float>(1 << 26);

bool SameColor(const Color32& a, const Color32& b) { return a == b; }

// SDL's rectangle test for the triangle pair (prev, cur), as its software
// path runs it over consecutive triangles: exactly two shared indices, the
// top-left and bottom-right corners found among `cur`, both remaining
// corners on the rectangle those two span, and one colour on all four.
bool FormsRectangle(std::span<const DrawVertex> v, const int* prev, const int* cur) {
  int shared = 0;
  for (int j = 0; j < 3; ++j)
    if (prev[j] == cur[0] || prev[j] == cur[1] || prev[j] == cur[2]) ++shared;
  if (shared != 2) return false;
  const Vec2 p0 = v[cur[0]].position, p1 = v[cur[1]].position, p2 = v[cur[2]].position;
  int a, b;
  if (p0.x <= p1.x && p0.y <= p1.y) a = (p0.x <= p2.x && p0.y <= p2.y) ? cur[0] : cur[2];
  else a = (p1.x <= p2.x && p1.y <= p2.y) ? cur[1] : cur[2];
  if (p0.x >= p1.x && p0.y >= p1.y) b = (p0.x >= p2.x && p0.y >= p2.y) ? cur[0] : cur[2];
  else b = (p1.x >= p2.x && p1.y >= p2.y) ? cur[1] : cur[2];
  auto other = [a, b](const int* k) {
    if (k[0] != a && k[0] != b) return k[0];
    if (k[1] != a && k[1] != b) return k[1];
    return k[2];
  };
  const int c = other(cur), c2 = other(prev);
  const Vec2 pa = v[a].position, pb = v[b].position;
  auto onRect = [&](Vec2 pc) { return (pa.x == pc.x && pb.y == pc.y) || (pa.y == pc.y && pb.x == pc.x); };
  if (!onRect(v[c].position) || !onRect(v[c2].position)) return false;
  const Color32 col = v[a].color;
  return SameColor(col, v[b].color) && SameColor(col, v[c].color) && SameColor(col, v[c2].color);
}

// The largest value the filler multiplies by the doubled area: a texel
// coordinate, or a colour channel when the colours differ.
int64_t Reach(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, int texW, int texH) {
  int64_t reach = 0;
  for (const DrawVertex* p : {&a, &b, &c}) {
    const float u = p->uv.x * static_cast<float>(texW), w = p->uv.y * static_cast<float>(texH);
    if (!(std::fabs(u) < kFar && std::fabs(w) < kFar)) return int64_t{1} << 26;
    reach = std::max({reach, static_cast<int64_t>(std::fabs(u)), static_cast<int64_t>(std::fabs(w))});
  }
  if (!SameColor(a.color, b.color) || !SameColor(a.color, c.color)) reach = std::max<int64_t>(reach, 255);
  return reach;
}

// Whether the filler's 32-bit sums can overflow on this triangle. It keeps
// vertices in whole pixels times two; its doubled area and edge products
// must stay in an int too.
bool FillerOverflows(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, int texW, int texH) {
  int64_t x[3], y[3];
  const DrawVertex* p[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    const Vec2 q = p[i]->position;
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;  // nothing sensible to do: leave it to SDL
    if (std::fabs(q.x) >= kFar || std::fabs(q.y) >= kFar) return true;
    x[i] = static_cast<int64_t>(static_cast<int>(q.x)) * 2;
    y[i] = static_cast<int64_t>(static_cast<int>(q.y)) * 2;
  }
  const int64_t spanX = std::max({x[0], x[1], x[2]}) - std::min({x[0], x[1], x[2]});
  const int64_t spanY = std::max({y[0], y[1], y[2]}) - std::min({y[0], y[1], y[2]});
  if (spanX * spanY >= kLimit) return true;
  const int64_t area = std::llabs((x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]));
  return area != 0 && Reach(a, b, c, texW, texH) * area >= kLimit;
}

// Grid step in target pixels: a piece inside one cell has a doubled area
// of at most 4 * cell^2 half-pixel units, so reach * 4 * cell^2 < kLimit.
int CellFor(int64_t reach) {
  int cell = 1024;
  while (cell > 16 && std::max<int64_t>(reach, 1) * 4 * cell * cell >= kLimit) cell /= 2;
  return cell;
}

// Clipping a triangle by the cell's four lines, one polygon vertex at a
// time. Each polygon edge remembers the line it lies on: one of the
// triangle's edges (0..2) or a grid line. Crossings of a triangle edge are
// computed from that edge's own end points in a fixed order, so two
// triangles sharing the edge get bit-identical points and no cracks.
constexpr int kOnGridX = 3, kOnGridY = 4;
constexpr int kMaxPoly = 10;  // a triangle cut by four lines has at most 7 corners

struct PolyPoint {
  double x, y;
  int original;  // index 0..2 of a triangle corner, else -1
};

struct Poly {
  PolyPoint p[kMaxPoly];
  int line[kMaxPoly];  // the line of the edge from p[i] to p[i + 1]
  int n = 0;
  void Push(PolyPoint q, int l) {
    if (n < kMaxPoly) {
      p[n] = q;
      line[n] = l;
      ++n;
    }
  }
};

PolyPoint Crossing(const DrawVertex (&tri)[3], const PolyPoint& a, const PolyPoint& b, int line, int axis, double at) {
  if (line >= 0 && line < 3) {
    Vec2 e0 = tri[line].position, e1 = tri[(line + 1) % 3].position;
    if (e1.x < e0.x || (e1.x == e0.x && e1.y < e0.y)) std::swap(e0, e1);
    const double p0 = axis == 0 ? e0.x : e0.y, p1 = axis == 0 ? e1.x : e1.y;
    const double q0 = axis == 0 ? e0.y : e0.x, q1 = axis == 0 ? e1.y : e1.x;
    const double t = p1 != p0 ? std::clamp((at - p0) / (p1 - p0), 0.0, 1.0) : 0.0;
    const double q = q0 + t * (q1 - q0);
    return axis == 0 ? PolyPoint{at, q, -1} : PolyPoint{q, at, -1};
  }
  if (axis == 1 && line == kOnGridX) return {a.x, at, -1};
  if (axis == 0 && line == kOnGridY) return {at, a.y, -1};
  // Parallel to the cut: cannot straddle it, but stay defined.
  const double pa = axis == 0 ? a.x : a.y, pb = axis == 0 ? b.x : b.y;
  const double t = pb != pa ? (at - pa) / (pb - pa) : 0.0;
  return axis == 0 ? PolyPoint{at, a.y + t * (b.y - a.y), -1} : PolyPoint{a.x + t * (b.x - a.x), at, -1};
}

// Keeps the part of `in` on the kept side of the line coordinate[axis] = at.
void ClipBy(const DrawVertex (&tri)[3], const Poly& in, Poly& out, int axis, double at, bool keepAbove) {
  out.n = 0;
  auto inside = [&](const PolyPoint& q) {
    const double c = axis == 0 ? q.x : q.y;
    return keepAbove ? c >= at : c <= at;
  };
  for (int i = 0; i < in.n; ++i) {
    const PolyPoint& a = in.p[i];
    const PolyPoint& b = in.p[(i + 1) % in.n];
    const bool ina = inside(a), inb = inside(b);
    if (ina) out.Push(a, in.line[i]);
    if (ina != inb)
      out.Push(Crossing(tri, a, b, in.line[i], axis, at), ina ? (axis == 0 ? kOnGridX : kOnGridY) : in.line[i]);
  }
}

uint8_t Channel(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

bool SoftwareGeometry::Rework(std::span<const DrawVertex> vertices, std::span<const int> indices, int texW, int texH,
                              const Rect& clip) {
  const size_t triangles = indices.size() / 3;
  if (triangles == 0) return false;
  for (int i : indices)
    if (static_cast<size_t>(i) >= vertices.size()) return false;  // SDL refuses the call anyway

  // The common case in one cheap pass: no triangle is big enough to reach
  // the limit even with the largest texel and SDL's rounding of corners.
  const float areaBound = static_cast<float>(kLimit) / (4.0f * static_cast<float>(std::max({texW, texH, 255})));
  bool big = false;
  for (size_t t = 0; t < triangles && !big; ++t) {
    const Vec2 a = vertices[indices[t * 3]].position, b = vertices[indices[t * 3 + 1]].position,
               c = vertices[indices[t * 3 + 2]].position;
    const float spanX = std::max(a.x, std::max(b.x, c.x)) - std::min(a.x, std::min(b.x, c.x)) + 1;
    const float spanY = std::max(a.y, std::max(b.y, c.y)) - std::min(a.y, std::min(b.y, c.y)) + 1;
    big = !(spanX * spanY < areaBound);
  }
  if (!big) return false;

  // Which triangles the software path turns into rectangle copies: it holds
  // one triangle back and pairs it with the next, starting over after a pair.
  filler_.assign(triangles, 1);
  size_t held = triangles;
  for (size_t t = 0; t < triangles; ++t) {
    if (held == triangles) {
      held = t;
      continue;
    }
    if (FormsRectangle(vertices, &indices[held * 3], &indices[t * 3])) {
      filler_[held] = filler_[t] = 0;
      held = triangles;
    } else {
      held = t;
    }
  }

  bool atRisk = false;
  int64_t reach = 1;
  for (size_t t = 0; t < triangles; ++t) {
    if (!filler_[t]) continue;
    const DrawVertex& a = vertices[indices[t * 3]];
    const DrawVertex& b = vertices[indices[t * 3 + 1]];
    const DrawVertex& c = vertices[indices[t * 3 + 2]];
    atRisk = atRisk || FillerOverflows(a, b, c, texW, texH);
    reach = std::max(reach, Reach(a, b, c, texW, texH));
  }
  if (!atRisk) return false;

  // Every filler triangle of the batch is cut on the same grid, so the
  // edges neighbours share are cut at the same points.
  const int cell = CellFor(reach);
  vertices_.assign(vertices.begin(), vertices.end());
  indices_.clear();
  indices_.reserve(indices.size());
  for (size_t t = 0; t < triangles; ++t) {
    const int* k = &indices[t * 3];
    const size_t before = indices_.size();
    if (filler_[t]) {
      const DrawVertex tri[3] = {vertices[k[0]], vertices[k[1]], vertices[k[2]]};
      CutTriangle(tri, cell, texW, texH, clip);
    }
    // A rectangle copy, a triangle inside one cell, or one with nothing
    // inside the clip (SDL draws none of it) stays as it was.
    if (indices_.size() == before) indices_.insert(indices_.end(), k, k + 3);
  }
  return true;
}

void SoftwareGeometry::CutTriangle(const DrawVertex (&tri)[3], int cell, int texW, int texH, const Rect& clip) {
  double minX = tri[0].position.x, maxX = minX, minY = tri[0].position.y, maxY = minY;
  for (const DrawVertex& v : tri) {
    if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) return;
    minX = std::min<double>(minX, v.position.x);
    maxX = std::max<double>(maxX, v.position.x);
    minY = std::min<double>(minY, v.position.y);
    maxY = std::max<double>(maxY, v.position.y);
  }
  const double g = cell;
  if (std::floor(minX / g) == std::floor(maxX / g) && std::floor(minY / g) == std::floor(maxY / g)) return;
  const double x0 = std::max<double>(minX, clip.xMin()), x1 = std::min<double>(maxX, clip.xMax());
  const double y0 = std::max<double>(minY, clip.yMin()), y1 = std::min<double>(maxY, clip.yMax());
  if (!(x0 <= x1 && y0 <= y1)) return;

  const double ox = tri[0].position.x, oy = tri[0].position.y;
  const double e1x = tri[1].position.x - ox, e1y = tri[1].position.y - oy;
  const double e2x = tri[2].position.x - ox, e2y = tri[2].position.y - oy;
  const double det = e1x * e2y - e1y * e2x;
  if (det == 0) return;

  // The texels the filler would give the whole triangle's corners: uv times
  // the size, truncated, then the largest lowered by one (it reads up to the
  // last one included). A cut corner gets the same mapping, rounded.
  const int size[2] = {texW, texH};
  double texel[3][2];
  for (int axis = 0; axis < 2; ++axis) {
    int64_t t[3];
    for (int i = 0; i < 3; ++i)
      t[i] = static_cast<int64_t>((axis == 0 ? tri[i].uv.x : tri[i].uv.y) * static_cast<float>(size[axis]));
    const int64_t hi = std::max({t[0], t[1], t[2]}), lo = std::min({t[0], t[1], t[2]});
    for (int i = 0; i < 3; ++i) texel[i][axis] = static_cast<double>(hi > lo && t[i] == hi ? t[i] - 1 : t[i]);
  }

  struct Corner {
    Vec2 position;
    Color32 color;
    int64_t texel[2];
  };
  auto cornerAt = [&](const PolyPoint& q) {
    Corner c;
    if (q.original >= 0) {
      const DrawVertex& v = tri[q.original];
      c.position = v.position;
      c.color = v.color;
      c.texel[0] = static_cast<int64_t>(texel[q.original][0]);
      c.texel[1] = static_cast<int64_t>(texel[q.original][1]);
      return c;
    }
    const double dx = q.x - ox, dy = q.y - oy;
    const double l1 = (dx * e2y - dy * e2x) / det, l2 = (e1x * dy - e1y * dx) / det, l0 = 1 - l1 - l2;
    auto mix = [&](double a, double b, double d) { return l0 * a + l1 * b + l2 * d; };
    c.position = {static_cast<float>(q.x), static_cast<float>(q.y)};
    c.color = {Channel(mix(tri[0].color.r, tri[1].color.r, tri[2].color.r)),
               Channel(mix(tri[0].color.g, tri[1].color.g, tri[2].color.g)),
               Channel(mix(tri[0].color.b, tri[1].color.b, tri[2].color.b)),
               Channel(mix(tri[0].color.a, tri[1].color.a, tri[2].color.a))};
    for (int axis = 0; axis < 2; ++axis) {
      const double lo = std::min({texel[0][axis], texel[1][axis], texel[2][axis]});
      const double hi = std::max({texel[0][axis], texel[1][axis], texel[2][axis]});
      c.texel[axis] = std::llround(std::clamp(mix(texel[0][axis], texel[1][axis], texel[2][axis]), lo, hi));
    }
    return c;
  };
  // The uv that makes the filler land on `t` after truncating `uv * n`.
  auto uvFor = [](int64_t t, int n) {
    if (n <= 0) return 0.0f;
    if (t >= n) return 1.0f;
    return (static_cast<float>(t) + 0.5f) / static_cast<float>(n);
  };
  // Each piece is a triangle of its own to the filler, which lowers that
  // piece's largest texel again: hand it one more there.
  auto emit = [&](const Corner* piece[3]) {
    const int base = static_cast<int>(vertices_.size());
    int64_t hi[2], lo[2];
    for (int axis = 0; axis < 2; ++axis) {
      hi[axis] = std::max({piece[0]->texel[axis], piece[1]->texel[axis], piece[2]->texel[axis]});
      lo[axis] = std::min({piece[0]->texel[axis], piece[1]->texel[axis], piece[2]->texel[axis]});
    }
    for (int i = 0; i < 3; ++i) {
      int64_t t[2];
      for (int axis = 0; axis < 2; ++axis)
        t[axis] = piece[i]->texel[axis] + (hi[axis] > lo[axis] && piece[i]->texel[axis] == hi[axis] ? 1 : 0);
      vertices_.push_back({piece[i]->position, piece[i]->color, {uvFor(t[0], texW), uvFor(t[1], texH)}});
    }
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
  };

  Poly start;
  for (int i = 0; i < 3; ++i) start.Push({tri[i].position.x, tri[i].position.y, i}, i);
  const long cx0 = std::lround(std::floor(x0 / g)), cx1 = std::lround(std::floor(x1 / g));
  const long cy0 = std::lround(std::floor(y0 / g)), cy1 = std::lround(std::floor(y1 / g));
  Poly a, b;
  Corner corner[kMaxPoly];
  for (long cy = cy0; cy <= cy1; ++cy) {
    for (long cx = cx0; cx <= cx1; ++cx) {
      ClipBy(tri, start, a, 0, cx * g, true);
      ClipBy(tri, a, b, 0, (cx + 1) * g, false);
      ClipBy(tri, b, a, 1, cy * g, true);
      ClipBy(tri, a, b, 1, (cy + 1) * g, false);
      if (b.n < 3) continue;
      for (int i = 0; i < b.n; ++i) corner[i] = cornerAt(b.p[i]);
      // A fan, each triangle with vertices of its own: SDL pairs triangles
      // by shared indices, and must not turn two pieces into a rectangle
      // copy (that copy cannot show a turned texture).
      for (int i = 1; i + 1 < b.n; ++i) {
        const double cross =
            (b.p[i].x - b.p[0].x) * (b.p[i + 1].y - b.p[0].y) - (b.p[i].y - b.p[0].y) * (b.p[i + 1].x - b.p[0].x);
        if (cross == 0) continue;
        const Corner* piece[3] = {&corner[0], &corner[i], &corner[i + 1]};
        emit(piece);
      }
    }
  }
}

}  // namespace eng::sdl

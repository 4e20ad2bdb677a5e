#pragma once
// SoftwareGeometry: reworks one SDL_RenderGeometry batch so SDL 2.26's
// software renderer draws it right.
//
// That renderer copies a pair of triangles that makes an upright rectangle
// (top-left/bottom-right diagonal, one colour) as a rectangle, and sends
// every other triangle to its triangle filler. The filler multiplies a
// texel coordinate by the triangle's doubled area (in half pixels) in a
// 32-bit int: past 2^31 the texture lookup wraps and the triangle comes out
// torn and doubled. A UI panel of a 760-texel texture at 800x900 pixels is
// already past it; so are big quarter-turned or tilted sprites.
//
// When a filler triangle of the batch can reach that limit, every filler
// triangle spanning more than one cell of a square pixel grid (small enough
// for the texture) is cut along the grid, so each piece stays far below it.
// Neighbours are cut at bit-identical points (no cracks), and the pieces
// get the texels SDL would give the uncut triangle, to the nearest whole
// texel (no seams at the cuts).
// Rectangle copies are left alone, and a batch without big triangles is
// passed through after one scan, without a copy.
//
// Not a renderer: it only rewrites vertex and index arrays. SDL-free, so
// the geometry is DrawVertex (the same layout as SDL_Vertex). One instance
// per backend, main thread; the arrays are reused between calls.
#include <cstdint>
#include <span>
#include <vector>

#include "eng/render/draw_list.h"

namespace eng::sdl {

class SoftwareGeometry {
public:
  // Checks a batch (indices relative to `vertices`) drawn with a texture of
  // texW x texH texels (0 x 0: untextured) inside the clip rectangle `clip`
  // (target pixels). False: draw it as it is. True: draw vertices() and
  // indices() instead.
  bool Rework(std::span<const DrawVertex> vertices, std::span<const int> indices, int texW, int texH, const Rect& clip);

  const std::vector<DrawVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

private:
  void CutTriangle(const DrawVertex (&tri)[3], int cell, int texW, int texH, const Rect& clip);

  std::vector<DrawVertex> vertices_;
  std::vector<int> indices_;
  std::vector<uint8_t> filler_;  // per triangle: 1 when SDL sends it to the filler
};

}  // namespace eng::sdl

#pragma once
// DrawList: the geometry one render pass collects before it is submitted.
// Renderers (sprites, clips, skeletons, UI canvases) append textured,
// coloured triangles; consecutive triangles that share texture, blend mode,
// clip rectangle and mask are merged into one command, and each command
// becomes one SDL_RenderGeometry call in the SDL backend.
//
// Coordinates: the list stores target pixels (origin top-left, y down, what
// SDL wants). Callers hand it either world points, converted by the view of
// the camera being drawn (`worldToTarget`), or screen points in pixels with
// the origin bottom-left (the convention of input and cameras).
//
// Not a renderer and not thread-safe: one list per pass, filled and consumed
// on the main thread within one frame. Texture pointers must stay alive until
// the frame is submitted (sprites hold shared textures, so they do).
#include <cstdint>
#include <span>
#include <vector>

#include "eng/core/math.h"

namespace eng {

class Texture;
class Sprite;

// How source pixels combine with what is already drawn. Textures carry
// straight (not premultiplied) alpha.
enum class BlendMode : uint8_t {
  Alpha,     // src * a + dst * (1 - a)
  Additive,  // src * a + dst
  Multiply,  // src * dst
  None,      // src replaces dst
};

struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  static Color32 From(Color c);
  constexpr bool operator==(const Color32&) const = default;
};

// Same memory layout as SDL_Vertex (checked by the SDL backend), so a
// command's vertices go to SDL without conversion.
struct DrawVertex {
  Vec2 position;  // target pixels, top-left origin
  Color32 color;
  Vec2 uv;  // normalised texture coordinates, (0,0) top-left
};

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this after other: (this * other)(p) = this(other(p)).
  constexpr Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // The x/y part of a 3D transform matrix (z is ignored: the game is 2D).
  static Affine2 FromMat4(const Mat4& m) {
    return {m.at(0, 0), m.at(1, 0), m.at(0, 1), m.at(1, 1), m.at(0, 3), m.at(1, 3)};
  }
  Affine2 Inverse() const;
};

// One batch: a run of triangles with the same state.
struct DrawCommand {
  const Texture* texture = nullptr;  // nullptr: untextured (vertex colour only)
  BlendMode blend = BlendMode::Alpha;
  bool clipped = false;
  Rect clip;              // target pixels, top-left origin, when clipped
  int mask = 0;           // 0: none; else an index into DrawList::masks() + 1
  bool quadsOnly = true;  // made of AddQuad*/AddSprite quads (4 vertices each, in order)
  uint32_t firstVertex = 0, vertexCount = 0;
  uint32_t firstIndex = 0, indexCount = 0;  // indices are relative to firstVertex
};

// How a renderer reacts to the sprite mask it sits under.
enum class SpriteMaskInteraction : uint8_t { None, VisibleInsideMask, VisibleOutsideMask };

// A mask shape recorded for the pass: the mask sprite's triangles in target
// pixels and the alpha cut-off that makes its shape.
struct DrawMask {
  const Texture* texture = nullptr;
  DrawVertex quad[4];  // bottom-left, bottom-right, top-right, top-left
  float alphaCutoff = 0.2f;
  SpriteMaskInteraction interaction = SpriteMaskInteraction::VisibleInsideMask;
};

class DrawList {
public:
  // --- set by the render pass
  // Target size in pixels and the camera's world -> target map.
  void Reset(int targetWidth, int targetHeight, const Affine2& worldToTarget);
  int targetWidth() const { return targetWidth_; }
  int targetHeight() const { return targetHeight_; }
  const Affine2& worldToTarget() const { return worldToTarget_; }
  // Screen pixels (origin bottom-left) -> target pixels.
  Affine2 screenToTarget() const { return {1, 0, 0, -1, 0, static_cast<float>(targetHeight_)}; }

  // --- for renderers
  // A quad from four world points: bottom-left, bottom-right, top-right,
  // top-left, with matching uvs. The usual sprite case.
  void AddQuad(const Texture* texture, const Vec2 (&world)[4], const Vec2 (&uv)[4], Color color,
               BlendMode blend = BlendMode::Alpha);
  // The same with points already in screen pixels (origin bottom-left).
  void AddQuadScreen(const Texture* texture, const Vec2 (&screen)[4], const Vec2 (&uv)[4], Color color,
                     BlendMode blend = BlendMode::Alpha);
  // A sprite through a world transform (pivot, pixels per unit and sub-rect
  // from the sprite). Flip mirrors around the pivot. A sprite without a
  // usable texture adds nothing.
  void AddSprite(const Sprite& sprite, const Affine2& localToWorld, Color color, bool flipX = false, bool flipY = false,
                 BlendMode blend = BlendMode::Alpha);
  // Geometry entirely outside the target is dropped (that is the culling).
  // Arbitrary triangles; vertices already in target pixels (use
  // worldToTarget()/screenToTarget() to get there). Indices refer to
  // `vertices`. Out-of-range indices are refused with an error log.
  void AddTriangles(const Texture* texture, std::span<const DrawVertex> vertices, std::span<const int> indices,
                    BlendMode blend = BlendMode::Alpha);

  // Clip rectangle in screen pixels (origin bottom-left); nests by
  // intersection. Every Push needs its Pop within the same renderer's Draw.
  void PushClipRect(Rect screen);
  void PopClipRect();

  // --- for the render pass
  // Subsequent geometry is masked by `mask` (index from AddMask), or not (0).
  int AddMask(const DrawMask& mask);
  void SetCurrentMask(int mask) { currentMask_ = mask; }
  int currentMask() const { return currentMask_; }

  const std::vector<DrawVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  const std::vector<DrawCommand>& commands() const { return commands_; }
  const std::vector<DrawMask>& masks() const { return masks_; }
  size_t triangleCount() const { return indices_.size() / 3; }
  bool empty() const { return commands_.empty(); }

private:
  DrawCommand& CommandFor(const Texture* texture, BlendMode blend, uint32_t newVertices);
  // All points beyond one edge of the target: nothing of it can show.
  bool OffTarget(std::span<const Vec2> points) const;
  void AddQuadTarget(const Texture* texture, const Vec2 (&target)[4], const Vec2 (&uv)[4], Color32 color,
                     BlendMode blend);

  int targetWidth_ = 0, targetHeight_ = 0;
  Affine2 worldToTarget_;
  std::vector<DrawVertex> vertices_;
  std::vector<int> indices_;
  std::vector<DrawCommand> commands_;
  std::vector<DrawMask> masks_;
  std::vector<Rect> clipStack_;  // target pixels
  int currentMask_ = 0;
};

}  // namespace eng

/*
 * Collects geometry as vertices, indices and batched draw commands in target pixels, whose origin
 * is the top left. Reset starts a list and sets the world transform; quads and sprites are then
 * transformed, culled and appended through AddQuadTarget, while AddTriangles takes vertices
 * already in target pixels. CommandFor decides whether new geometry joins the last command or
 * opens another, based on texture, blend mode, clip rect and mask. Clip rects nest on a stack and
 * masks are referred to by number.
 */
#include "eng/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "eng/core/log.h"
#include "eng/render/sprite.h"
#include "eng/render/texture.h"

namespace eng {

namespace {
// Clamps first so that the cast cannot wrap, then rounds: 0.5 gives 127.5 and so 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rects that do not overlap give zero size, never a negative one.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

Color32 Color32::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Affine2 Affine2::Inverse() const {
  float det = a * d - b * c;
  // A transform that flattens the plane has no inverse; the zero matrix returned maps every point
  // to the origin.
  if (std::fabs(det) < 1e-20f) return {0, 0, 0, 0, 0, 0};
  float inv = 1.0f / det;
  Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  // The offset is undone after the linear part is inverted, so it has to pass through the inverted
  // part itself.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

void DrawList::Reset(int targetWidth, int targetHeight, const Affine2& worldToTarget) {
  targetWidth_ = std::max(0, targetWidth);
  targetHeight_ = std::max(0, targetHeight);
  worldToTarget_ = worldToTarget;
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  masks_.clear();
  clipStack_.clear();
  currentMask_ = 0;
}

// Only the last command may be extended, because joining an earlier one would change the drawing
// order. The returned reference points into commands_ and holds until the next command is added.
// Call this after culling, or a rejected shape leaves an empty command behind.
DrawCommand& DrawList::CommandFor(const Texture* texture, BlendMode blend, uint32_t newVertices) {
  bool clipped = !clipStack_.empty();
  Rect clip = clipped ? clipStack_.back() : Rect{};
  if (!commands_.empty()) {
    DrawCommand& last = commands_.back();
    // Merge only while the batch stays addressable by SDL's int indices.
    if (last.texture == texture && last.blend == blend && last.clipped == clipped && last.mask == currentMask_ &&
        (!clipped || last.clip == clip) && last.vertexCount + newVertices < (1u << 30))
      return last;
  }
  DrawCommand cmd;
  cmd.texture = texture;
  cmd.blend = blend;
  cmd.clipped = clipped;
  cmd.clip = clip;
  cmd.mask = currentMask_;
  cmd.firstVertex = static_cast<uint32_t>(vertices_.size());
  cmd.firstIndex = static_cast<uint32_t>(indices_.size());
  commands_.push_back(cmd);
  return commands_.back();
}

// True only if all points lie beyond the same edge, touching included. A shape that passes a
// corner diagonally may be kept although nothing of it shows, but a visible one is never dropped.
bool DrawList::OffTarget(std::span<const Vec2> points) const {
  bool left = true, right = true, above = true, below = true;
  float w = static_cast<float>(targetWidth_), h = static_cast<float>(targetHeight_);
  for (Vec2 p : points) {
    left = left && p.x <= 0;
    right = right && p.x >= w;
    above = above && p.y <= 0;
    below = below && p.y >= h;
  }
  return left || right || above || below;
}

void DrawList::AddQuadTarget(const Texture* texture, const Vec2 (&target)[4], const Vec2 (&uv)[4], Color32 color,
                             BlendMode blend) {
  // With BlendMode::None even a fully transparent colour is kept.
  if (color.a == 0 && blend != BlendMode::None) return;  // invisible: skip the fill cost
  if (OffTarget(target)) return;
  if (!clipStack_.empty() && (clipStack_.back().width <= 0 || clipStack_.back().height <= 0)) return;
  DrawCommand& cmd = CommandFor(texture, blend, 4);
  // Indices count from the command's first vertex, not from the start of the list: the second quad
  // of a batch gets base 4 and uses 4 to 7.
  int base = static_cast<int>(cmd.vertexCount);
  for (int i = 0; i < 4; ++i) vertices_.push_back({target[i], color, uv[i]});
  // Split along the diagonal from the top-left corner (smallest x + y) to
  // its opposite, with the second triangle holding both ends: SDL's
  // software renderer recognises exactly that layout as an upright
  // rectangle and copies it as one (exact, fast); any other split goes
  // through its triangle filler, whose texture mapping can leave a visible
  // seam along the diagonal of large sprites.
  int a = 0;
  // For an upright sprite with target corners (0,50), (100,50), (100,0), (0,0) the sums are 50,
  // 150, 100 and 0, so a is 3, c is 1 and the indices are 3,0,1,3,1,2.
  for (int i = 1; i < 4; ++i)
    if (target[i].x + target[i].y < target[a].x + target[a].y) a = i;
  int b = (a + 1) % 4, c = (a + 2) % 4, d = (a + 3) % 4;
  // That copy can mirror but not turn: a texture turned by a quarter (its u
  // running down the screen) must take the triangle path.
  int h = target[b].y == target[a].y ? b : (target[d].y == target[a].y ? d : -1);
  bool quarterTurn = h >= 0 && uv[h].y != uv[a].y;
  const int upright[6] = {a, b, c, a, c, d};
  // Cuts along b-d instead of a-c, which covers the same area but avoids the layout SDL would
  // copy.
  const int turned[6] = {a, b, d, b, c, d};
  for (int q : quarterTurn ? turned : upright) indices_.push_back(base + q);
  cmd.vertexCount += 4;
  cmd.indexCount += 6;
}

void DrawList::AddQuad(const Texture* texture, const Vec2 (&world)[4], const Vec2 (&uv)[4], Color color,
                       BlendMode blend) {
  Vec2 t[4];
  for (int i = 0; i < 4; ++i) t[i] = worldToTarget_.Apply(world[i]);
  AddQuadTarget(texture, t, uv, Color32::From(color), blend);
}

void DrawList::AddQuadScreen(const Texture* texture, const Vec2 (&screen)[4], const Vec2 (&uv)[4], Color color,
                             BlendMode blend) {
  Affine2 s = screenToTarget();
  Vec2 t[4];
  for (int i = 0; i < 4; ++i) t[i] = s.Apply(screen[i]);
  AddQuadTarget(texture, t, uv, Color32::From(color), blend);
}

void DrawList::AddSprite(const Sprite& sprite, const Affine2& localToWorld, Color color, bool flipX, bool flipY,
                         BlendMode blend) {
  const Texture* tex = sprite.texture().get();
  if (!tex || tex->width() <= 0 || tex->height() <= 0) return;
  const Rect& r = sprite.rect();
  float ppu = sprite.pixelsPerUnit();
  if (r.width <= 0 || r.height <= 0 || !(ppu > 0)) return;
  Vec2 piv = sprite.pivotPixels();
  // Corners in local units with the pivot at the origin: a 100x50 rect at 100 pixels per unit with
  // its pivot at (50,25) spans -0.5 to 0.5 and -0.25 to 0.25.
  float x0 = -piv.x / ppu, y0 = -piv.y / ppu;
  float x1 = (r.width - piv.x) / ppu, y1 = (r.height - piv.y) / ppu;
  // Flipping mirrors around the pivot, like a negative scale would.
  if (flipX) {
    x0 = -x0;
    x1 = -x1;
  }
  if (flipY) {
    y0 = -y0;
    y1 = -y1;
  }
  Affine2 m = worldToTarget_ * localToWorld;
  // Corner order is (x0,y0), (x1,y0), (x1,y1), (x0,y1), and the UVs have to follow it. A flip
  // swaps the positions but leaves the UVs alone, which mirrors the image.
  Vec2 t[4] = {m.Apply({x0, y0}), m.Apply({x1, y0}), m.Apply({x1, y1}), m.Apply({x0, y1})};
  Vec2 uv[4];
  sprite.GetUVs(uv);
  AddQuadTarget(tex, t, uv, Color32::From(color), blend);
}

void DrawList::AddTriangles(const Texture* texture, std::span<const DrawVertex> vertices, std::span<const int> indices,
                            BlendMode blend) {
  if (vertices.empty() || indices.size() < 3) return;
  if (indices.size() % 3 != 0) {
    Log::Error("DrawList::AddTriangles: index count " + std::to_string(indices.size()) +
               " is not a multiple of 3; pass whole triangles");
    return;
  }
  // All indices are checked before anything is appended, so a refused call leaves the list
  // unchanged.
  for (int i : indices) {
    if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
      Log::Error("DrawList::AddTriangles: index " + std::to_string(i) + " is outside the " +
                 std::to_string(vertices.size()) + " vertices given");
      return;
    }
  }
  if (!clipStack_.empty() && (clipStack_.back().width <= 0 || clipStack_.back().height <= 0)) return;
  {
    // The same test as OffTarget, on positions held inside DrawVertex.
    bool left = true, right = true, above = true, below = true;
    float w = static_cast<float>(targetWidth_), h = static_cast<float>(targetHeight_);
    for (const DrawVertex& v : vertices) {
      left = left && v.position.x <= 0;
      right = right && v.position.x >= w;
      above = above && v.position.y <= 0;
      below = below && v.position.y >= h;
    }
    if (left || right || above || below) return;
  }
  DrawCommand& cmd = CommandFor(texture, blend, static_cast<uint32_t>(vertices.size()));
  // Stays false for the whole batch, even if quads are merged into it later.
  cmd.quadsOnly = false;
  int base = static_cast<int>(cmd.vertexCount);
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (int i : indices) indices_.push_back(base + i);
  cmd.vertexCount += static_cast<uint32_t>(vertices.size());
  cmd.indexCount += static_cast<uint32_t>(indices.size());
}

void DrawList::PushClipRect(Rect screen) {
  // Screen (bottom-left origin) to target (top-left origin).
  Rect t{screen.x, static_cast<float>(targetHeight_) - screen.yMax(), screen.width, screen.height};
  // The flip uses the top edge: on a 720 high target, a rect at y 100 with height 50 starts at
  // 570. Negative sizes become empty, and empty clips drop all geometry added under them.
  if (t.width < 0) t.width = 0;
  if (t.height < 0) t.height = 0;
  // Each entry is already cut to the ones below it, so only the top of the stack needs to be
  // looked at.
  if (!clipStack_.empty()) t = Intersect(clipStack_.back(), t);
  clipStack_.push_back(t);
}

void DrawList::PopClipRect() {
  if (clipStack_.empty()) {
    Log::Error("DrawList::PopClipRect without a matching PushClipRect");
    return;
  }
  clipStack_.pop_back();
}

int DrawList::AddMask(const DrawMask& mask) {
  masks_.push_back(mask);
  // Numbers start at 1, since 0 stands for no mask.
  return static_cast<int>(masks_.size());
}

}  // namespace eng

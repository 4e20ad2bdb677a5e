// Wide textures stretched over large areas on the software renderer, through
// every way a quad reaches it: upright sprites (rectangle copies), sprites
// turned by a quarter or tilted, UI images and shared-vertex meshes (the
// triangle filler). Every pixel inside must show the texel it maps to: no
// torn or doubled panels, no cracks where big triangles are cut.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "eng/render/renderer2d.h"
#include "eng/ui/canvas.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "render_fixture.h"

namespace render_test {
namespace {

constexpr int kScreenW = 1600, kScreenH = 900;

// Red grows with x, green with y, blue is constant: any texel read from the
// wrong place, or a pixel left unpainted, shows.
std::shared_ptr<eng::Texture> Gradient(int w, int h, eng::FilterMode filter) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(std::lround(255.0 * x / (w - 1)));
      p[1] = static_cast<uint8_t>(std::lround(255.0 * y / (h - 1)));
      p[2] = 200;
      p[3] = 255;
    }
  auto tex = eng::Texture::FromRgba(w, h, px, "gradient");
  tex->filterMode = filter;
  return tex;
}

// A texture drawn as a grid of quads that share their corner vertices, each
// split along its bottom-left/top-right diagonal (how nine-slices and meshes
// come): target pixels, upright, one colour.
class MeshRenderer : public eng::Renderer2D {
public:
  std::shared_ptr<eng::Texture> texture;
  eng::Rect target;                  // target pixels, top-left origin
  std::vector<float> columns, rows;  // cut positions, 0..1, first 0 and last 1
  eng::Color32 color{255, 255, 255, 255};

  void Draw(eng::DrawList& list, const eng::Camera*) override {
    std::vector<eng::DrawVertex> v;
    for (float r : rows)
      for (float c : columns) v.push_back({{target.x + c * target.width, target.y + r * target.height}, color, {c, r}});
    std::vector<int> idx;
    const int n = static_cast<int>(columns.size());
    for (int j = 0; j + 1 < static_cast<int>(rows.size()); ++j)
      for (int i = 0; i + 1 < n; ++i) {
        const int tl = j * n + i, tr = tl + 1, bl = tl + n, br = bl + 1;
        idx.insert(idx.end(), {bl, br, tr, bl, tr, tl});
      }
    list.AddTriangles(texture.get(), v, idx);
  }
};

enum class Path { Sprite, UiImage, Mesh };

struct Case {
  const char* what;
  Path path;
  int texW, texH;
  float dstW, dstH;   // size along the texture's width and height, in pixels
  float degrees = 0;  // sprites only: turn, counter-clockwise
};

// Where texel-space points (0..texW, 0..texH) land in target pixels:
// origin + u * du + v * dv.
struct Mapping {
  eng::Vec2 origin, du, dv;
  eng::GameObject* root = nullptr;  // what Place created
};

class LargeQuadTest : public RenderTest {
protected:
  // One world unit per pixel, world (0, 0) at the screen centre.
  LargeQuadTest() : RenderTest(kScreenW, kScreenH) { camera->set_orthographicSize(kScreenH / 2.0f); }

  // Places the case's texture on screen, centred, and says where its texels go.
  Mapping Place(const Case& c, std::shared_ptr<eng::Texture> tex) {
    const float sx = c.dstW / c.texW, sy = c.dstH / c.texH;
    const eng::Vec2 centre{kScreenW / 2.0f, kScreenH / 2.0f};
    const eng::Vec2 topLeft{centre.x - c.dstW / 2, centre.y - c.dstH / 2};
    switch (c.path) {
      case Path::Sprite: {
        auto* go = eng::GameObject::Create(c.what);
        go->transform().set_localScale({sx, sy, 1});
        go->transform().set_localEulerAngles({0, 0, c.degrees});
        go->AddComponent<eng::SpriteRenderer>()->set_sprite(eng::Sprite::Create(tex, {0.5f, 0.5f}, 1.0f));
        const float a = c.degrees * 3.14159265f / 180.0f, cs = std::cos(a), sn = std::sin(a);
        // Texel (u, v) sits at local ((u - w/2) sx, (h/2 - v) sy), world y up.
        const eng::Vec2 du{cs * sx, -sn * sx}, dv{sn * sy, cs * sy};
        return {centre - du * (c.texW / 2.0f) - dv * (c.texH / 2.0f), du, dv, go};
      }
      case Path::UiImage: {
        auto* canvasObject = eng::GameObject::Create("Canvas", nullptr, std::make_unique<eng::RectTransform>());
        canvasObject->AddComponent<eng::Canvas>();
        auto* go = eng::GameObject::Create(c.what, &canvasObject->transform(), std::make_unique<eng::RectTransform>());
        auto* rt = static_cast<eng::RectTransform*>(&go->transform());
        rt->set_anchorMin({0, 0});
        rt->set_anchorMax({0, 0});
        rt->set_sizeDelta({c.dstW, c.dstH});
        rt->set_anchoredPosition(centre);  // symmetric: the same from the bottom-left
        go->AddComponent<eng::Image>()->set_sprite(eng::Sprite::Create(tex, {0.5f, 0.5f}, 100.0f));
        return {topLeft, {sx, 0}, {0, sy}, canvasObject};
      }
      case Path::Mesh: {
        auto* mesh = eng::GameObject::Create(c.what)->AddComponent<MeshRenderer>();
        mesh->texture = tex;
        mesh->target = {topLeft.x, topLeft.y, c.dstW, c.dstH};
        // A nine-slice layout: thin borders next to a big middle.
        mesh->columns = {0, 0.08f, 0.92f, 1};
        mesh->rows = {0, 0.1f, 0.9f, 1};
        return {topLeft, {sx, 0}, {0, sy}, &mesh->gameObject()};
      }
    }
    return {};
  }

  // Pixels at least 2 px inside the quad whose colour is more than two
  // texels (plus rounding) away from the texel they map to.
  int WrongPixels(const Case& c, const Mapping& m, std::string& first) {
    const float det = m.du.x * m.dv.y - m.du.y * m.dv.x;
    const float lenU = std::hypot(m.du.x, m.du.y), lenV = std::hypot(m.dv.x, m.dv.y);
    const float marginU = 2.0f / lenU, marginV = 2.0f / lenV;  // 2 px in texels
    const float tolR = 2.0f * 255 / (c.texW - 1) + 3, tolG = 2.0f * 255 / (c.texH - 1) + 3;
    int wrong = 0;
    for (int ty = 0; ty < kScreenH; ++ty)
      for (int tx = 0; tx < kScreenW; ++tx) {
        const eng::Vec2 d{tx + 0.5f - m.origin.x, ty + 0.5f - m.origin.y};
        const float u = (d.x * m.dv.y - d.y * m.dv.x) / det, v = (m.du.x * d.y - m.du.y * d.x) / det;
        if (u < marginU || u > c.texW - marginU || v < marginV || v > c.texH - marginV) continue;
        const float er = 255.0f * std::clamp(u - 0.5f, 0.0f, c.texW - 1.0f) / (c.texW - 1);
        const float eg = 255.0f * std::clamp(v - 0.5f, 0.0f, c.texH - 1.0f) / (c.texH - 1);
        const eng::Color32 p = app.ReadPixel(tx, kScreenH - 1 - ty);
        if (std::fabs(p.r - er) <= tolR && std::fabs(p.g - eg) <= tolG && std::abs(p.b - 200) <= 3) continue;
        if (wrong++ == 0)
          first = "first at target (" + std::to_string(tx) + "," + std::to_string(ty) + "): " + Describe(p) +
                  ", want about (" + std::to_string(std::lround(er)) + "," + std::to_string(std::lround(eg)) + ",200)";
      }
    return wrong;
  }
};

TEST_F(LargeQuadTest, WideTexturesStretchedFarShowTheirTexture) {
  const Case cases[] = {
      // Upright sprites: SDL copies them as rectangles (a control, and the backgrounds).
      {"sprite 760 at 800x900", Path::Sprite, 760, 400, 800, 900},
      {"background 3072 at 1600x668", Path::Sprite, 3072, 1280, 1600, 668},
      {"background 3072 zoomed past both edges", Path::Sprite, 3072, 640, 3300, 700},
      // UI images: split along the other diagonal, so drawn by the triangle filler.
      {"panel 760 at 800x900", Path::UiImage, 760, 400, 800, 900},
      {"panel 760 at 900x700", Path::UiImage, 760, 900, 900, 700},
      {"panel 760 at 1000x700", Path::UiImage, 760, 400, 1000, 700},
      {"panel 760 at 1600x500", Path::UiImage, 760, 400, 1600, 500},
      {"panel 400 at 1600x900", Path::UiImage, 400, 400, 1600, 900},
      {"panel 960 at 1000 wide", Path::UiImage, 960, 540, 1000, 600},
      {"panel 1200 at 900 wide", Path::UiImage, 1200, 600, 900, 700},
      // Turned and tilted sprites take the filler too.
      {"sprite 760 turned a quarter", Path::Sprite, 760, 400, 800, 900, 90},
      {"sprite 400 turned a quarter, full screen", Path::Sprite, 400, 400, 900, 1600, -90},
      {"sprite 760 tilted", Path::Sprite, 760, 400, 800, 900, 12},
      {"background 3072 tilted past the edges", Path::Sprite, 3072, 1280, 1800, 750, -7},
      // Shared-vertex meshes: neighbours must be cut at the same points.
      {"nine-slice 3072 full screen", Path::Mesh, 3072, 1280, 1600, 900},
      {"nine-slice 1200 at 1000x800", Path::Mesh, 1200, 600, 1000, 800},
  };
  for (eng::FilterMode filter : {eng::FilterMode::Bilinear, eng::FilterMode::Point}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (filter == eng::FilterMode::Point ? ", point" : ", bilinear"));
      const Mapping m = Place(c, Gradient(c.texW, c.texH, filter));
      app.RunFrames(1);
      std::string first;
      EXPECT_EQ(WrongPixels(c, m, first), 0) << first;
      app.world().DestroyNow(m.root);
    }
  }
}

TEST_F(LargeQuadTest, CutTrianglesNeitherOverlapNorLeaveCracks) {
  // Half-transparent white over black: a pixel drawn twice comes out
  // brighter, one missed stays black. Cells of unequal sizes, so the grid
  // cuts cross shared diagonals and shared straight edges alike.
  camera->backgroundColor = eng::Color::Black();
  auto* mesh = eng::GameObject::Create("mesh")->AddComponent<MeshRenderer>();
  mesh->texture = eng::Texture::Solid(3072, 1280, eng::Color::White());
  mesh->color = {255, 255, 255, 128};
  mesh->columns = {0, 0.3f, 0.55f, 1};
  mesh->rows = {0, 0.4f, 1};
  mesh->target = {40, 30, 1500, 840};
  app.RunFrames(1);
  int once = 0, other = 0;
  std::string first;
  for (int ty = 33; ty < 30 + 840 - 3; ++ty)
    for (int tx = 43; tx < 40 + 1500 - 3; ++tx) {
      const eng::Color32 p = app.ReadPixel(tx, kScreenH - 1 - ty);
      if (std::abs(p.r - 128) <= 1 && p.r == p.g && p.g == p.b) {
        ++once;
      } else if (other++ == 0) {
        first = "first at target (" + std::to_string(tx) + "," + std::to_string(ty) + "): " + Describe(p);
      }
    }
  EXPECT_EQ(other, 0) << first;
  EXPECT_GT(once, 1400 * 800);
}

}  // namespace
}  // namespace render_test

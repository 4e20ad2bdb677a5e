// DrawList batching and clipping, and the render system's submission
// through the null backend (no SDL): what becomes one SDL_RenderGeometry call.
#include <gtest/gtest.h>

#include "eng/render/draw_list.h"
#include "eng/render/render_system.h"
#include "eng/render/texture.h"
#include "render_fixture.h"
#include "support/light/log_capture.h"

namespace render_test {
namespace {

using eng::Color;
using eng::Vec2;

// Corners run bottom-left, bottom-right, top-right, top-left, and the tests index vertices by that
// order: vertex 2 is the (1, 1) corner. The v coordinate runs the other way from y, so the bottom
// corners get v = 1 and the top ones v = 0.
const Vec2 kQuad[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Vec2 kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

TEST(DrawListTest, MergesRunsOfTheSameStateOnly) {
  auto a = eng::Texture::Solid(2, 2, Color(1, 0, 0));
  auto b = eng::Texture::Solid(2, 2, Color(0, 1, 0));
  eng::DrawList list;
  list.Reset(100, 100, {});
  list.AddQuad(a.get(), kQuad, kUv, Color::White());
  list.AddQuad(a.get(), kQuad, kUv, Color::White());
  list.AddQuad(b.get(), kQuad, kUv, Color::White());
  list.AddQuad(a.get(), kQuad, kUv, Color::White());                            // a again: draw order wins
  list.AddQuad(a.get(), kQuad, kUv, Color::White(), eng::BlendMode::Additive);  // new blend
  list.AddQuad(a.get(), kQuad, kUv, Color::Clear());                            // invisible: skipped
  // The five visible quads fall into runs a a, b, a, a-additive. A batch may only grow at its end,
  // because folding the fourth quad back into the first run would draw it before b.
  ASSERT_EQ(list.commands().size(), 4u);
  EXPECT_EQ(list.commands()[0].indexCount, 12u);
  EXPECT_EQ(list.commands()[0].vertexCount, 8u);
  EXPECT_EQ(list.commands()[1].texture, b.get());
  // A quad is 4 vertices, 6 indices and 2 triangles, so the first run holds 12 indices over 8
  // vertices, and five visible quads make 10 triangles.
  EXPECT_EQ(list.triangleCount(), 10u);
  // Indices are relative to each command's first vertex.
  const auto& c = list.commands()[0];
  // The first command has 8 vertices, so its indices must stay within 0 to 7.
  for (uint32_t i = 0; i < c.indexCount; ++i) EXPECT_LT(list.indices()[c.firstIndex + i], 8);
}

TEST(DrawListTest, ConvertsWorldAndScreenPointsToTargetPixels) {
  eng::DrawList list;
  // 10 px per unit, world origin at target (50, 50).
  list.Reset(100, 80, {10, 0, 0, -10, 50, 50});
  list.AddQuad(nullptr, kQuad, kUv, Color::White());
  // Screen quads bypass the world transform and only have y flipped against the target height: (1,
  // 1) becomes (1, 80 - 1). The world quad's same corner goes through the matrix instead: x = 10 *
  // 1 + 50 = 60, y = -10 * 1 + 50 = 40.
  list.AddQuadScreen(nullptr, kQuad, kUv, Color(1, 0, 0));
  const auto& v = list.vertices();
  EXPECT_EQ(v[2].position, (Vec2{60, 40}));  // world (1, 1)
  EXPECT_EQ(v[6].position, (Vec2{1, 79}));   // screen (1, 1), origin bottom-left
  EXPECT_EQ(list.commands().size(), 1u);     // same state: one batch despite the colours
}

TEST(DrawListTest, ClipRectsNestAndSplitBatches) {
  eng::DrawList list;
  list.Reset(100, 100, {});
  list.AddQuad(nullptr, kQuad, kUv, Color::White());
  list.PushClipRect({10, 10, 50, 50});  // screen: bottom-left origin
  list.AddQuad(nullptr, kQuad, kUv, Color::White());
  // This rect is cut down to the one already pushed: x 40 to 60 and y 10 to 30 remain, in screen
  // coordinates.
  list.PushClipRect({40, 0, 100, 30});
  list.AddQuad(nullptr, kQuad, kUv, Color::White());
  list.PopClipRect();
  list.PopClipRect();
  list.AddQuad(nullptr, kQuad, kUv, Color::White());
  ASSERT_EQ(list.commands().size(), 4u);
  EXPECT_FALSE(list.commands()[0].clipped);
  // Flipping y turns a rect's top edge into its origin: the first spans y 10 to 60, so it starts
  // at 100 - 60 = 40; the nested one ends at 30, so it starts at 100 - 30 = 70.
  EXPECT_EQ(list.commands()[1].clip, (eng::Rect{10, 40, 50, 50}));  // target: top-left origin
  EXPECT_EQ(list.commands()[2].clip, (eng::Rect{40, 70, 20, 20}));
  EXPECT_FALSE(list.commands()[3].clipped);
  testing_support::LogCapture log;
  // Both pushes are already undone here, so this pop has nothing to remove: it must log one error
  // and not crash.
  list.PopClipRect();
  EXPECT_EQ(log.Errors(), 1);
}

TEST(DrawListTest, RefusesBadTriangleIndices) {
  testing_support::LogCapture log;
  eng::DrawList list;
  list.Reset(10, 10, {});
  eng::DrawVertex v[3] = {{{1, 1}, {}, {}}, {{9, 1}, {}, {}}, {{5, 9}, {}, {}}};
  const int ok[3] = {0, 1, 2};
  // Index 3 is one past the three vertices given. The whole call is dropped, as the empty list
  // below shows.
  const int out[3] = {0, 1, 3};
  const int partial[2] = {0, 1};
  list.AddTriangles(nullptr, v, out);
  list.AddTriangles(nullptr, v, std::span<const int>(partial));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(log.Errors(), 1);  // the partial triangle is too short to count
  list.AddTriangles(nullptr, v, ok);
  EXPECT_EQ(list.triangleCount(), 1u);
  // Entirely beyond the right edge: dropped, as culling.
  eng::DrawVertex off[3] = {{{11, 1}, {}, {}}, {{19, 1}, {}, {}}, {{15, 9}, {}, {}}};
  list.AddTriangles(nullptr, off, ok);
  EXPECT_EQ(list.triangleCount(), 1u);
}

// These tests judge a frame by the render system's counters, not by reading pixels back.
class SubmissionTest : public ::testing::Test {
protected:
  testing_support::HeadlessApp app{{320, 180, false, {}}};
};

TEST_F(SubmissionTest, SpritesSharingATextureBecomeOneDrawCall) {
  auto* cam = eng::GameObject::Create("Main Camera")->AddComponent<eng::Camera>();
  (void)cam;
  auto sheet = SolidSprite(Color(1, 1, 1), 1.0f);
  auto other = SolidSprite(Color(1, 0, 0), 1.0f);
  for (int i = 0; i < 100; ++i) {
    auto* r = eng::GameObject::Create("s")->AddComponent<eng::SpriteRenderer>();
    r->set_sprite(sheet);
    // The sprites form a 10 x 10 grid from -5 to 4 on both axes. All of them are at least partly
    // in view, so none is culled and the count is 100 * 2 triangles.
    r->transform().set_position({static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 5, 0});
  }
  app.RunFrames(1);
  EXPECT_EQ(app.app().renderSystem().stats().drawCalls, 1);
  EXPECT_EQ(app.app().renderSystem().stats().triangles, 200);
  // One sprite of another texture in the middle of the order splits the run.
  auto* mid = eng::GameObject::Create("mid")->AddComponent<eng::SpriteRenderer>();
  mid->set_sprite(other);
  // The position in the hierarchy sets the draw order here. At index 50 the odd sprite has sheet
  // sprites on both sides, giving three runs: sheet, other, sheet.
  mid->transform().SetSiblingIndex(50);
  app.RunFrames(1);
  EXPECT_EQ(app.app().renderSystem().stats().drawCalls, 3);
}

TEST_F(SubmissionTest, OffscreenSpritesAreCulled) {
  eng::GameObject::Create("Main Camera")->AddComponent<eng::Camera>();
  auto* far = eng::GameObject::Create("far")->AddComponent<eng::SpriteRenderer>();
  far->set_sprite(SolidSprite(Color(1, 1, 1), 1.0f));
  far->transform().set_position({50, 0, 0});
  auto* near = eng::GameObject::Create("near")->AddComponent<eng::SpriteRenderer>();
  near->set_sprite(SolidSprite(Color(1, 1, 1), 1.0f));
  near->transform().set_position({8.5f, 0, 0});  // half inside the right edge (8.89)
  app.RunFrames(1);
  // The near sprite covers x 8 to 9 and is cut by the edge, yet still submits both triangles:
  // culling takes or leaves a sprite whole.
  EXPECT_EQ(app.app().renderSystem().stats().triangles, 2);
  EXPECT_FALSE(far->isVisible());
  EXPECT_TRUE(near->isVisible());
}

TEST_F(SubmissionTest, AThrowingRendererIsContained) {
  struct Broken : eng::Renderer2D {
    void Draw(eng::DrawList&, const eng::Camera*) override { throw std::runtime_error("bad geometry"); }
  };
  eng::GameObject::Create("Main Camera")->AddComponent<eng::Camera>();
  eng::GameObject::Create("broken")->AddComponent<Broken>();
  auto* ok = eng::GameObject::Create("ok")->AddComponent<eng::SpriteRenderer>();
  ok->set_sprite(SolidSprite(Color(1, 1, 1), 1.0f));
  app.RunFrames(2);
  // One error per frame for two frames. The exception text is only "bad geometry", so the match on
  // "broken" also checks that the log names the failing object.
  EXPECT_EQ(app.log().Count(eng::LogLevel::Error, "broken"), 2) << app.log().Dump();
  // The sprite created after the broken object is still drawn, so one exception must not end the
  // pass for the renderers behind it.
  EXPECT_EQ(app.app().renderSystem().stats().triangles, 2);
}

}  // namespace
}  // namespace render_test

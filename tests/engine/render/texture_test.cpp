// Textures and sprites: PNG files in and out, RGBA uploads, sidecars, and
// what a missing or broken file does to a running scene.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "eng/core/error.h"
#include "eng/image/image.h"
#include "eng/render/render_resources.h"
#include "eng/scene/resources.h"
#include "render_fixture.h"
#include "support/image/png_writer.h"
#include "support/light/log_capture.h"
#include "support/light/temp_dir.h"

namespace render_test {
namespace {

using eng::Color;

void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class TextureTest : public RenderTest {
protected:
  testing_support::TempDir dir;

  // A real PNG made by our own screenshot path: red left half, blue right half.
  std::filesystem::path MakePng(const std::string& name) {
    Square("l", {-4.5f, 0}, Color(1, 0, 0), "Default", 0, nullptr, 9.0f);
    Square("r", {4.5f, 0}, Color(0, 0, 1), "Default", 0, nullptr, 9.0f);
    app.RunFrames(1);
    auto p = dir / name;
    EXPECT_TRUE(app.Screenshot(p.string()));
    return p;
  }
};

TEST_F(TextureTest, ScreenshotReadsBackAsTheSamePixels) {
  auto png = MakePng("shot.png");
  auto tex = eng::Texture::Load(png.string());
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 320);
  EXPECT_EQ(tex->height(), 180);
  const auto& px = tex->cpuPixels();
  // Row 10 from the top, columns 10 (red) and 310 (blue).
  auto at = [&](int x, int y) {
    const uint8_t* p = &px[(static_cast<size_t>(y) * 320 + x) * 4];
    return eng::Color32{p[0], p[1], p[2], p[3]};
  };
  EXPECT_COLOR(at(10, 10), kRed);
  EXPECT_COLOR(at(310, 170), kBlue);
}

TEST_F(TextureTest, SpriteFromFileWithSidecar) {
  auto png = MakePng("Art/Test/board.png");
  WriteFile(dir / "Art/Test/board.sprite.json", R"({ "pivot": [0, 0], "pixelsPerUnit": 64, "rect": [0, 0, 160, 90] })");
  auto s = eng::LoadSprite((dir / "Art/Test/board").string(), "Art/Test/board");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->name(), "Art/Test/board");
  EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 64);
  EXPECT_EQ(s->rect(), (eng::Rect{0, 0, 160, 90}));
  EXPECT_FLOAT_EQ(s->size().x, 2.5f);
  EXPECT_FLOAT_EQ(s->bounds().min().x, 0);  // pivot at the bottom-left
  // Without a sidecar: the whole image, centred, 128 px per unit.
  std::filesystem::remove(dir / "Art/Test/board.sprite.json");
  auto plain = eng::LoadSprite((dir / "Art/Test/board").string(), "Art/Test/board");
  EXPECT_FLOAT_EQ(plain->size().x, 2.5f);
  EXPECT_FLOAT_EQ(plain->bounds().min().x, -1.25f);
}

TEST_F(TextureTest, SpritesLoadThroughResources) {
  MakePng("Art/Test/board.png");
  eng::Resources::set_assetRoot(dir.path());
  eng::RegisterRenderResources();
  auto a = eng::Resources::Load<eng::Sprite>("Art/Test/board");
  auto b = eng::Resources::Load<eng::Sprite>("Art/Test/board");
  EXPECT_EQ(a, b);
  EXPECT_THROW(eng::Resources::Load<eng::Sprite>("Art/Test/missing"), eng::ResourceError);
  eng::Resources::Clear();
}

TEST_F(TextureTest, MissingPngIsAnErrorNamingThePathAndTheGameGoesOn) {
  std::string missing = (dir / "Art/Nope/fish").string();
  try {
    eng::LoadSprite(missing, "Art/Nope/fish");
    FAIL() << "a missing sprite loaded";
  } catch (const eng::ResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("Art/Nope/fish"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find(missing + ".png"), std::string::npos);
  }
  // In a scene: the failing lookup is contained, the object draws nothing,
  // the frames go on and the others still draw.
  struct LoadsMissingArt : eng::Component {
    std::string path;
    void Awake() override { GetComponent<eng::SpriteRenderer>()->set_sprite(eng::LoadSprite(path, "Art/Nope/fish")); }
  };
  Square("fine", {3, 0}, Color(0, 1, 0));
  eng::GameObject* go = eng::GameObject::Create("fish");
  go->AddComponent<eng::SpriteRenderer>();
  go->SetActive(false);
  go->AddComponent<LoadsMissingArt>()->path = missing;
  go->SetActive(true);
  app.RunFrames(3);
  EXPECT_EQ(app.log().Count(eng::LogLevel::Error, "Art/Nope/fish"), 1) << app.log().Dump();
  EXPECT_NE(app.log().Dump().find("fish"), std::string::npos);
  EXPECT_COLOR(PixelAtWorld({0, 0}), kSea);
  EXPECT_COLOR(PixelAtWorld({3, 0}), kGreen);
}

TEST_F(TextureTest, CorruptPngIsAnErrorNamingThePath) {
  auto bad = dir / "Art/Bad/rock.png";
  WriteFile(bad, std::string("\x89PNG\r\n\x1a\n", 8) + "this is not image data");
  EXPECT_EQ(eng::Texture::Load(bad.string()), nullptr);
  EXPECT_EQ(app.log().Count(eng::LogLevel::Error, bad.string()), 1) << app.log().Dump();
  EXPECT_THROW(eng::LoadSprite((dir / "Art/Bad/rock").string(), "Art/Bad/rock"), eng::ResourceError);
  // A broken sidecar is an error too, not silently ignored.
  MakePng("Art/Bad/tile.png");
  WriteFile(dir / "Art/Bad/tile.sprite.json", "{ \"pivot\": [0.5, ");
  EXPECT_THROW(eng::LoadSprite((dir / "Art/Bad/tile").string(), "Art/Bad/tile"), eng::ResourceError);
}

// The live count a soak reads between loops: up with each texture, down when
// the last owner lets go, and unchanged by a load that fails.
TEST_F(TextureTest, LiveCountFollowsTexturesAndIgnoresFailedLoads) {
  const int before = eng::Texture::liveCount();
  auto a = eng::Texture::Solid(2, 2, Color(1, 0, 0));
  auto b = eng::Texture::Solid(2, 2, Color(0, 1, 0));
  EXPECT_EQ(eng::Texture::liveCount(), before + 2);
  auto bad = dir / "Art/Bad/count.png";
  WriteFile(bad, std::string("\x89PNG\r\n\x1a\n", 8) + "this is not image data");
  EXPECT_EQ(eng::Texture::Load(bad.string()), nullptr);
  EXPECT_EQ(eng::Texture::liveCount(), before + 2);
  a.reset();
  b.reset();
  EXPECT_EQ(eng::Texture::liveCount(), before);
}

// Sprites go through the same decoder as downloads: a cut-off file must end
// in an error, not a loop (the render tests' TIMEOUT makes a loop a
// failure), and an oversized header is refused from the header.
TEST_F(TextureTest, CutOffOrOversizedPngsAreRefusedAndNameTheirPath) {
  std::vector<image_test::NamedBytes> files = image_test::CutOffPngs();
  files.push_back({"a 20000x20000 header", image_test::PngClaiming(20000, 20000)});
  files.push_back({"a 100000x100000 header", image_test::PngClaiming(100000, 100000)});
  int n = 0;
  for (const auto& f : files) {
    const auto path = dir / ("Art/Bad/file" + std::to_string(n++) + ".png");
    WriteFile(path, f.bytes);
    EXPECT_EQ(eng::Texture::Load(path.string()), nullptr) << f.name;
    EXPECT_EQ(app.log().Count(eng::LogLevel::Error, path.string()), 1) << f.name << "\n" << app.log().Dump();
  }
  EXPECT_EQ(app.log().Count(eng::LogLevel::Error, "declares 20000x20000, outside 1..16384"), 1) << app.log().Dump();
  EXPECT_EQ(app.log().Count(eng::LogLevel::Error, "declares 100000x100000"), 1) << app.log().Dump();
}

TEST_F(TextureTest, RgbaUploadsAreCheckedAndDrawn) {
  std::vector<uint8_t> px(4 * 4 * 4, 0);
  EXPECT_EQ(eng::Texture::FromRgba(4, 5, px, "short"), nullptr);
  EXPECT_EQ(eng::Texture::FromRgba(0, 0, {}, "empty"), nullptr);
  EXPECT_EQ(eng::Texture::FromRgba(-4, -4, px, "negative"), nullptr);
  EXPECT_EQ(app.log().Count(eng::LogLevel::Error, "texture"), 3);
  // A downloaded picture: a 36x36 yellow image, as the HTTP module decodes it.
  eng::image::Image img;
  img.width = img.height = 36;
  img.pixels.assign(36 * 36 * 4, 255);
  for (size_t i = 2; i < img.pixels.size(); i += 4) img.pixels[i] = 0;
  auto tex = eng::Texture::FromImage(img, "banner");
  ASSERT_TRUE(tex);
  auto* r = Square("banner", {0, 0}, Color(1, 1, 1));
  r->set_sprite(eng::Sprite::Create(tex, {0.5f, 0.5f}, 18.0f));
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({0.5f, 0.5f}), (eng::Color32{255, 255, 0, 255}));
  // New pixels reach the screen at the next frame.
  for (size_t i = 0; i < img.pixels.size(); i += 4) img.pixels[i] = 0;
  ASSERT_TRUE(tex->SetPixels(36, 36, img.pixels));
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({0.5f, 0.5f}), kGreen);
}

TEST_F(TextureTest, FileTexturesDropTheirPixelsAfterUploadAndReadThemAgain) {
  auto png = MakePng("tile.png");
  auto tex = eng::Texture::Load(png.string());
  auto* r = Square("t", {0, 0}, Color(1, 1, 1));
  r->set_sprite(eng::Sprite::Create(tex, {0.5f, 0.5f}, 18.0f));
  app.RunFrames(1);
  EXPECT_TRUE(tex->cpuPixels().empty());
  EXPECT_EQ(tex->AlphaAt(5, 5), 255);
  EXPECT_EQ(tex->ReadPixels().size(), 320u * 180u * 4u);
}

TEST_F(TextureTest, TintAlphaAndFlip) {
  // Left half opaque white, right half clear: flipX mirrors it around the pivot.
  std::vector<uint8_t> px(36 * 36 * 4, 255);
  for (int y = 0; y < 36; ++y)
    for (int x = 18; x < 36; ++x) px[(static_cast<size_t>(y) * 36 + x) * 4 + 3] = 0;
  auto tex = eng::Texture::FromRgba(36, 36, px, "half");
  tex->filterMode = eng::FilterMode::Point;
  auto* r = Square("half", {0, 0}, Color(1, 1, 1));
  r->set_sprite(eng::Sprite::Create(tex, {0.5f, 0.5f}, 18.0f));
  r->set_color(Color(1, 0, 0, 1));
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({-0.5f, 0}), kRed);
  EXPECT_COLOR(PixelAtWorld({0.5f, 0}), kSea);
  r->flipX = true;
  r->set_color(Color(1, 1, 1, 0.5f));
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({-0.5f, 0}), kSea);
  eng::Color32 mixed = PixelAtWorld({0.5f, 0});
  EXPECT_NEAR(mixed.r, 128, 2);  // half white over the sea (0, 64, 128)
  EXPECT_NEAR(mixed.g, 160, 2);
  EXPECT_NEAR(mixed.b, 192, 2);
  eng::Bounds b = r->bounds();
  EXPECT_FLOAT_EQ(b.size().x, 2);
}

// A one-colour PNG file (0xRRGGBBAA), `cut` bytes short of whole.
void WritePng(const std::filesystem::path& p, int w, int h, uint32_t rgba, size_t cut = 0) {
  std::string png = image_test::MakePng(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, rgba));
  WriteFile(p, png.substr(0, png.size() - cut));
}

// Density levels baked next to a sprite ("<name>@<scale>x.png"): the one that
// matches the screen is drawn, and the full-size file is only read when it
// is drawn itself.
TEST_F(TextureTest, TheLevelMatchingTheScreenIsDrawnAndTheFullPictureIsReadOnlyWhenNeeded) {
  // 64 px red, its 0.5625 level green. The screen has 18 px per unit, so at
  // 32 px per unit the sprite is shown at exactly 0.5625.
  WritePng(dir / "Art/T/pic.png", 64, 64, 0xFF0000FF, 40);  // cut off: broken past its header
  WritePng(dir / "Art/T/pic@0.5625x.png", 36, 36, 0x00FF00FF);
  WriteFile(dir / "Art/T/pic.sprite.json", R"({ "pixelsPerUnit": 32 })");
  auto s = eng::LoadSprite((dir / "Art/T/pic").string(), "Art/T/pic");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->texture()->width(), 64);  // the sprite keeps the full picture's texel space
  ASSERT_EQ(s->texture()->levels().size(), 1u);
  auto* r = Square("pic", {0, 0}, Color(1, 1, 1));
  r->set_sprite(s);
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({0.2f, 0.2f}), kGreen);
  EXPECT_EQ(app.log().Count(eng::LogLevel::Error, "pic.png"), 0);
  // Drawn twice as big, no level is big enough: the full picture is wanted,
  // and its broken body is found now, logged, and drawn as nothing.
  r->transform().set_localScale({2, 2, 1});
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({0.2f, 0.2f}), kSea);
  app.RunFrames(3);
  EXPECT_EQ(app.log().Count(eng::LogLevel::Error, "pic.png"), 1);  // once, not every frame
  // A full picture whose header is already broken fails the load itself.
  WriteFile(dir / "Art/T/bad.png", "not a png");
  WritePng(dir / "Art/T/bad@0.5625x.png", 36, 36, 0x00FF00FF);
  EXPECT_THROW(eng::LoadSprite((dir / "Art/T/bad").string(), "Art/T/bad"), eng::ResourceError);
}

TEST(TextureLevelTest, LevelsMustBeSmallerCopiesAndTheSmallestBigEnoughOneIsPicked) {
  testing_support::LogCapture log;
  auto base = eng::Texture::Solid(100, 50, Color(1, 1, 1));
  struct Case {
    int w, h;
    bool accepted;
  };
  for (const Case& c : {Case{50, 25, true}, Case{25, 13, true}, Case{100, 50, false}, Case{200, 100, false},
                        Case{50, 40, false}, Case{75, 37, true}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(base->AddLevel(eng::Texture::Solid(c.w, c.h, Color(1, 1, 1))), c.accepted);
  }
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "not a smaller copy"), 3);
  ASSERT_EQ(base->levels().size(), 3u);
  struct Pick {
    float scale;
    int width;
  };
  for (const Pick& p : {Pick{1.5f, 100}, Pick{1.0f, 100}, Pick{0.76f, 100}, Pick{0.75f, 75}, Pick{0.6f, 75},
                        Pick{0.5f, 50}, Pick{0.496f, 50}, Pick{0.3f, 50}, Pick{0.25f, 25}, Pick{0.1f, 25}})
    EXPECT_EQ(base->LevelFor(p.scale).width(), p.width) << "at scale " << p.scale;
}

// Fully opaque textures are drawn without blending: only where that gives
// the very same pixels.
TEST_F(TextureTest, OpaqueTexturesAreFoundAndStillBlendWhenTintedTranslucent) {
  std::vector<uint8_t> px(36 * 36 * 4, 255);
  auto tex = eng::Texture::FromRgba(36, 36, px, "white");
  EXPECT_TRUE(tex->opaque());
  px[3] = 254;
  EXPECT_FALSE(eng::Texture::FromRgba(36, 36, px, "almost")->opaque());
  auto* r = Square("white", {0, 0}, Color(1, 1, 1));
  r->set_sprite(eng::Sprite::Create(tex, {0.5f, 0.5f}, 18.0f));
  r->set_color(Color(1, 1, 1, 0.5f));
  app.RunFrames(1);
  eng::Color32 mixed = PixelAtWorld({0.2f, 0.2f});
  EXPECT_NEAR(mixed.r, 128, 2);  // half white over the sea (0, 64, 128)
  EXPECT_NEAR(mixed.b, 192, 2);
  r->set_color(Color(1, 1, 1, 1));
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({0.2f, 0.2f}), kWhite);
  // New pixels with a hole: no longer opaque, the sea shows through it.
  std::vector<uint8_t> holed(36 * 36 * 4, 255);
  for (size_t i = 3; i < holed.size(); i += 4) holed[i] = 0;
  ASSERT_TRUE(tex->SetPixels(36, 36, holed));
  EXPECT_FALSE(tex->opaque());
  app.RunFrames(1);
  EXPECT_COLOR(PixelAtWorld({0.2f, 0.2f}), kSea);
}

TEST(BakedArtTest, ABakedSpriteLoadsWhenAssetsArePresent) {
  const char* root = std::getenv("NAUTILO_ASSETS");
  if (!root || !std::filesystem::is_directory(std::filesystem::path(root) / "Art"))
    GTEST_SKIP() << "no baked art (NAUTILO_ASSETS unset or without Art/)";
  std::filesystem::path first;
  for (auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(root) / "Art"))
    if (e.path().extension() == ".png") {
      first = e.path();
      break;
    }
  if (first.empty()) GTEST_SKIP() << "Art/ has no PNG yet";
  std::string full = (first.parent_path() / first.stem()).string();
  auto s = eng::LoadSprite(full, "baked");
  ASSERT_TRUE(s);
  EXPECT_GT(s->texture()->width(), 0);
  EXPECT_GT(s->pixelsPerUnit(), 0);
}

}  // namespace
}  // namespace render_test

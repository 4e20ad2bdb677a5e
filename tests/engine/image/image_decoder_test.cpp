// The one image decoder: exact pixels out, and every hostile, broken or
// oversized file refused with a message before it costs time or memory.
// These tests run under a ctest TIMEOUT: a decoder that loops on a broken
// file fails the test instead of hanging the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "eng/image/image_decoder.h"
#include "support/image/png_writer.h"
#include "support/image/sample_jpeg.h"
#include "support/light/temp_dir.h"

using namespace eng::image;
using namespace image_test;

namespace {

// What a download accepts.
constexpr ImageLimits kDownload{8u << 20, 4096};
// What a sprite file accepts.
constexpr ImageLimits kSprite{256u << 20, 16384};

// 3x2 with distinct colours and alphas, so any channel or row mix-up shows.
const std::vector<std::uint32_t> kPixels = {0xFF000080, 0x00FF00FF, 0x0000FF00, 0x11223344, 0xFFFFFFFF, 0x000000FF};

// The process's peak address-space size. A decoder that allocates for a
// declared size before refusing it moves this by gigabytes, even when it
// never touches the memory.
long long PeakVirtualBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmPeak:", 0) == 0) return std::stoll(line.substr(7)) * 1024;
  ADD_FAILURE() << "no VmPeak in /proc/self/status";
  return 0;
}

TEST(DecodeImage, PngDecodesToTheExactRgbaPixels) {
  Image image;
  std::string error;
  ASSERT_TRUE(DecodeImage(MakePng(3, 2, kPixels), kDownload, image, error)) << error;
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, 2);
  ASSERT_EQ(image.pixels.size(), 3u * 2u * 4u);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(image.At(x, y), kPixels[y * 3 + x]) << x << "," << y;
}

TEST(DecodeImage, RgbPngGetsOpaqueAlpha) {
  Image image;
  std::string error;
  ASSERT_TRUE(DecodeImage(MakePng(2, 1, {0x10203000, 0xA0B0C000}, 2), kDownload, image, error)) << error;
  EXPECT_EQ(image.At(0, 0), 0x102030FFu);
  EXPECT_EQ(image.At(1, 0), 0xA0B0C0FFu);
}

TEST(DecodeImage, JpegDecodesToItsSizeAndRoughColours) {
  Image image;
  std::string error;
  ASSERT_TRUE(DecodeImage(SmallJpeg(), kDownload, image, error)) << error;
  ASSERT_EQ(image.width, 16);
  ASSERT_EQ(image.height, 8);
  // Lossy: check the dominant channel of each half, away from the edge.
  const std::uint32_t left = image.At(2, 4), right = image.At(13, 4);
  EXPECT_GT(left >> 24, 200u);
  EXPECT_LT((left >> 8) & 0xFF, 60u);
  EXPECT_GT((right >> 8) & 0xFF, 200u);
  EXPECT_LT(right >> 24, 60u);
  EXPECT_EQ(right & 0xFF, 0xFFu);
}

TEST(ReadImageHeader, ReadsDeclaredSizesWithoutDecoding) {
  ImageHeader h;
  std::string error;
  ASSERT_TRUE(ReadImageHeader(PngClaiming(100000, 100000), h, error)) << error;
  EXPECT_EQ(h.format, ImageFormat::Png);
  EXPECT_EQ(h.width, 100000);
  EXPECT_EQ(h.height, 100000);
  ASSERT_TRUE(ReadImageHeader(SmallJpeg(), h, error)) << error;
  EXPECT_EQ(h.format, ImageFormat::Jpeg);
  EXPECT_EQ(h.width, 16);
  EXPECT_EQ(h.height, 8);
}

// A JPEG whose frame header claims other dimensions.
std::string JpegClaiming(int width, int height) {
  std::string j = SmallJpeg();
  const std::size_t sof = j.find("\xFF\xC0", 0, 2);
  j[sof + 5] = static_cast<char>(height >> 8);
  j[sof + 6] = static_cast<char>(height & 0xFF);
  j[sof + 7] = static_cast<char>(width >> 8);
  j[sof + 8] = static_cast<char>(width & 0xFF);
  return j;
}

// Every one of these must be refused with a message, never decoded into a
// huge buffer and never crash. The refusal for a lying header happens before
// the decoder runs, which the message shows.
TEST(DecodeImage, RefusesHostileOrBrokenBodies) {
  const std::string png = MakePng(3, 2, kPixels);
  const std::string jpeg = SmallJpeg();
  struct Case {
    const char* name;
    std::string bytes;
    std::string messagePart;
  };
  const Case cases[] =
      {
          {"empty", "", "not a PNG or JPEG"},
          {"garbage", std::string("\x00\x01garbage bytes that are no picture", 34), "not a PNG or JPEG"},
          {"html error page", "<html><body>404</body></html>", "not a PNG or JPEG"},
          {"gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", "not a PNG or JPEG"},
          {"png signature only", PngSignature(), "IHDR"},
          {"png claiming 100000x100000", PngClaiming(100000, 100000), "declares 100000x100000"},
          {"png claiming 4097x1", PngClaiming(4097, 1), "declares 4097x1"},
          {"png claiming 0x10", PngClaiming(0, 10), "declares 0x10"},
          {"png claiming 2^32-1 wide", PngClaiming(0xFFFFFFFFu, 1), "outside 1..4096"},
          {"png cut in its pixel data", png.substr(0, png.size() - 20), "cannot decode"},
          {"png cut before IEND", png.substr(0, png.size() - 12), "cannot decode"},
          {"png with a corrupt pixel chunk crc",
           [&] {
    std::string s = png;
    s[s.size() - 14] ^= 0x55;
    return s;
           }(),
           "cannot decode"},
          {"png whose header lies about being small", PngClaiming(2, 2), "cannot decode"},
          {"jpeg claiming 100000x... (max 65535)", JpegClaiming(65535, 65535), "declares 65535x65535"},
          {"jpeg claiming height 0", JpegClaiming(16, 0), "declares 16x0"},
          // libjpeg alone would pad this one with grey and call it fine.
          {"jpeg cut inside its scan", jpeg.substr(0, jpeg.size() - 10), "truncated"},
          {"jpeg cut inside its tables", jpeg.substr(0, jpeg.size() / 2), "ends inside a segment"},
          {"jpeg soi only", "\xFF\xD8\xFF", "ends before its frame header"},
  };
  for (const auto& c : cases) {
    Image image;
    std::string error;
    EXPECT_FALSE(DecodeImage(c.bytes, kDownload, image, error)) << c.name;
    EXPECT_NE(error.find(c.messagePart), std::string::npos) << c.name << ": " << error;
    EXPECT_TRUE(image.empty() && image.pixels.empty()) << c.name;
  }
}

TEST(DecodeImage, RefusesBodiesOverTheByteCapBeforeLookingAtThem) {
  const std::string png = MakePng(3, 2, kPixels);
  Image image;
  std::string error;
  EXPECT_FALSE(DecodeImage(png, {png.size() - 1, 4096}, image, error));
  EXPECT_NE(error.find("over the cap"), std::string::npos) << error;
  EXPECT_TRUE(DecodeImage(png, {png.size(), 4096}, image, error)) << error;
}

// A loader that ignored short reads looped on these for good (a hang, not a
// slow decode): the TIMEOUT on this test is what turns that into a failure.
TEST(DecodeImage, CutOffPngsStopWithAnErrorUnderEitherLimits) {
  for (const auto& c : CutOffPngs())
    for (const ImageLimits& limits : {kDownload, kSprite}) {
      Image image;
      std::string error;
      EXPECT_FALSE(DecodeImage(c.bytes, limits, image, error)) << c.name;
      EXPECT_NE(error.find("cannot decode"), std::string::npos) << c.name << ": " << error;
      EXPECT_TRUE(image.pixels.empty()) << c.name;
    }
}

// A loader that decodes first and checks the size afterwards spends 1.5 GB
// of address space on a 20000x20000 header before refusing it, and asks for
// 40 GB for one claiming 100000x100000.
TEST(DecodeImage, OversizedSpriteHeadersAreRefusedBeforeAnyPixelBuffer) {
  const long long before = PeakVirtualBytes();
  for (std::uint32_t side : {20000u, 100000u}) {
    Image image;
    std::string error;
    EXPECT_FALSE(DecodeImage(PngClaiming(side, side), kSprite, image, error)) << side;
    const std::string declared = std::to_string(side) + "x" + std::to_string(side);
    EXPECT_NE(error.find("declares " + declared + ", outside 1..16384"), std::string::npos) << error;
  }
  EXPECT_LT(PeakVirtualBytes() - before, 64ll << 20);
}

TEST(DecodeImageFile, ReadsAFileAndRefusesOneOverTheCapOrMissing) {
  testing_support::TempDir dir;
  const auto path = (dir / "tile.png").string();
  const std::string png = MakePng(3, 2, kPixels);
  std::ofstream(path, std::ios::binary) << png;
  Image image;
  std::string error;
  ASSERT_TRUE(DecodeImageFile(path, kSprite, image, error)) << error;
  EXPECT_EQ(image.At(2, 1), kPixels[5]);
  EXPECT_FALSE(DecodeImageFile(path, {png.size() - 1, 16384}, image, error));
  EXPECT_NE(error.find("over the cap"), std::string::npos) << error;
  EXPECT_FALSE(DecodeImageFile((dir / "none.png").string(), kSprite, image, error));
  EXPECT_NE(error.find("cannot read file"), std::string::npos) << error;
}

}  // namespace

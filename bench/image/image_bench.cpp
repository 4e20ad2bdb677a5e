// Prints PNG decode times (no assertions; CI does not gate on speed):
// every baked sprite under <assets>/Art, then the largest backdrop alone,
// each decoded to RGBA8 from memory by the engine's decoder (libpng, with our
// bounds-checked reader and header checks) and by libspng, the candidate it
// was measured against. The best of several passes is shown.
//   bench_image [asset-dir]     (default: the build's baked assets)
#include <spng.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "eng/image/image_decoder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Loads the PNG files into memory before any timing starts, so the measured loops never touch the
// disk, and keeps each file's bytes beside the size read from its header. main collects these
// records and hands Row lists of pointers to them; Row runs both decoders over the same list
// through BestMs and prints one line per list. A failed decode doesn't stop the run: it only marks
// that decoder's column FAILED, and the exit code stays 0.
struct File {
  fs::path path;
  std::string bytes;
  unsigned width = 0, height = 0;
};

// The pixels move into out whatever the result, so each call decodes into a new image, while
// DecodeSpng resizes and refills the caller's buffer.
bool DecodeLibpng(const std::string& bytes, std::vector<unsigned char>& out) {
  eng::image::Image image;
  std::string error;
  const bool ok = eng::image::DecodeImage(bytes, {bytes.size(), 16384}, image, error);
  out = std::move(image.pixels);
  return ok;
}

bool DecodeSpng(const std::string& bytes, std::vector<unsigned char>& out) {
  spng_ctx* ctx = spng_ctx_new(0);
  size_t size = 0;
  // The order matters: the size query reads the header from the buffer set just before it, and a
  // null context skips both calls.
  bool ok = ctx && spng_set_png_buffer(ctx, bytes.data(), bytes.size()) == 0 &&
            spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0;
  if (ok) {
    out.resize(size);
    // SPNG_DECODE_TRNS applies a tRNS chunk to the alpha channel; without it such images would
    // come out opaque.
    ok = spng_decode_image(ctx, out.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0;
  }
  spng_ctx_free(ctx);
  return ok;
}

// Best wall time of `passes` passes over `files`, in milliseconds.
template <class Decode> double BestMs(const std::vector<const File*>& files, int passes, Decode decode, bool& ok) {
  std::vector<unsigned char> px;
  double best = 1e300;
  for (int p = 0; p < passes; ++p) {
    const auto t0 = Clock::now();
    // decode stands before && so that it still runs after an earlier failure; the other way round,
    // the remaining files would be skipped and the pass would look faster.
    for (const File* f : files) ok = decode(f->bytes, px) && ok;
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  return best;
}

void Row(const char* what, const std::vector<const File*>& files, int passes) {
  double bytes = 0, pixels = 0;
  for (const File* f : files) {
    bytes += static_cast<double>(f->bytes.size());
    pixels += static_cast<double>(f->width) * f->height;
  }
  bool okPng = true, okSpng = true;
  const double png = BestMs(files, passes, DecodeLibpng, okPng);
  const double spng = BestMs(files, passes, DecodeSpng, okSpng);
  // Pixels / 1e3 / ms gives Mpx/s: 2,000,000 pixels in 10 ms is 2000 / 10 = 200. A final ratio
  // above 1 means libspng took longer.
  std::printf(
      "%-34s %4zu files %7.2f MB png %6.1f Mpx | libpng %8.2f ms (%6.1f Mpx/s)%s | "
      "libspng %8.2f ms (%6.1f Mpx/s)%s | libspng/libpng %.2f\n",
      what, files.size(), bytes / 1e6, pixels / 1e6, png, pixels / 1e3 / png, okPng ? "" : " FAILED", spng,
      pixels / 1e3 / spng, okSpng ? "" : " FAILED", spng / png);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::path(NAUTILO_ASSET_DIR);
  if (!fs::is_directory(root / "Art")) {
    std::fprintf(stderr, "no baked art in %s/Art (build the assets first)\n", root.string().c_str());
    return 1;
  }
  std::vector<File> files;
  for (const auto& e : fs::recursive_directory_iterator(root / "Art")) {
    if (e.path().extension() != ".png") continue;
    File f;
    f.path = e.path();
    std::ifstream in(e.path(), std::ios::binary);
    f.bytes.assign(std::istreambuf_iterator<char>(in), {});
    eng::image::ImageHeader header;
    std::string error;
    // A file whose header can't be read stays in the list as 0 x 0: it is still decoded and timed
    // but adds no pixels to the rate.
    if (eng::image::ReadImageHeader(f.bytes, header, error)) {
      f.width = static_cast<unsigned>(header.width);
      f.height = static_cast<unsigned>(header.height);
    }
    files.push_back(std::move(f));
  }
  std::vector<const File*> all;
  // Pointers are taken only once files has stopped growing, since a later push_back could move the
  // records.
  for (const File& f : files) all.push_back(&f);
  const File* largest = *std::max_element(all.begin(), all.end(), [](const File* a, const File* b) {
    return static_cast<double>(a->width) * a->height < static_cast<double>(b->width) * b->height;
  });
  std::printf(
      "PNG decode to RGBA8 from memory, best of 10 passes (libpng = eng::image::DecodeImage; libspng %d.%d.%d)\n",
      SPNG_VERSION_MAJOR, SPNG_VERSION_MINOR, SPNG_VERSION_PATCH);
  Row("all baked sprites (Art/**.png)", all, 10);
  const std::string name = "largest: " + fs::relative(largest->path, root).string();
  Row(name.c_str(), {largest}, 10);
  return 0;
}

/*
 * Holds RGBA8 images, decoded from files or built from memory, with optional smaller copies for
 * drawing at reduced size. Load decodes at once; Open reads only the header and leaves the pixels
 * to ReadPixels or AlphaAt. Textures still backed by their file can drop their CPU pixels and
 * decode them again, using name_ as the path. A device records its handle through AttachGpu, and
 * the destructor gives that handle back.
 */
#include "eng/render/texture.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "eng/core/log.h"
#include "eng/image/image_decoder.h"

namespace eng {

namespace {
// Larger than any texture a phone GPU takes; refusing early keeps a bad file
// from asking for gigabytes.
constexpr int kMaxSide = 16384;

// Sprite files are ours, but read them as carefully as downloads: the
// header is checked before a pixel buffer exists. A read-everything loader
// needs a byte bound too; this one is far above any baked art.
constexpr image::ImageLimits kFileLimits{256u << 20, kMaxSide};

// Shared gate for pixels handed in by callers: both sides must be in 1..kMaxSide and the buffer
// exactly four bytes per pixel. A 2x2 image needs 16 bytes. Logs the reason when it refuses.
bool CheckPixels(int width, int height, size_t bytes, const std::string& name) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    Log::Error("texture " + name + ": size " + std::to_string(width) + "x" + std::to_string(height) +
               " is outside 1.." + std::to_string(kMaxSide));
    return false;
  }
  // Widened before multiplying, so the product is not computed in int. The side check above caps
  // it at 16384 * 16384 * 4, which is 1 GiB.
  size_t want = static_cast<size_t>(width) * height * 4;
  if (bytes != want) {
    Log::Error("texture " + name + ": " + std::to_string(bytes) + " bytes given, " + std::to_string(want) +
               " needed for " + std::to_string(width) + "x" + std::to_string(height) + " RGBA8");
    return false;
  }
  return true;
}
}  // namespace

// Ids start at 1 and are not handed out twice, unlike addresses, which a new texture may share
// with a destroyed one. The counter has no lock.
uint64_t Texture::NextId() {
  static uint64_t next = 1;
  return next++;
}

Texture::~Texture() {
  // The device pointer must still be valid here, so a device that goes away first has to call
  // DetachGpu on its textures.
  if (gpu_ && device_) device_->ReleaseTexture(*this);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  image::Image img;
  std::string why;
  if (!image::DecodeImageFile(path, kFileLimits, img, why)) {
    Log::Error("cannot load image " + path + ": " + why);
    return nullptr;
  }
  std::shared_ptr<Texture> t = FileTexture(path, img.width, img.height);
  t->pixels_ = std::move(img.pixels);
  t->NotePixels(t->pixels_);
  return t;
}

// Common start for Load and Open. The path becomes the name, and ReadPixels later opens that name,
// so it must stay a usable path while fromFile_ is set.
std::shared_ptr<Texture> Texture::FileTexture(const std::string& path, int width, int height) {
  std::shared_ptr<Texture> t(new Texture());
  t->width_ = width;
  t->height_ = height;
  t->name_ = path;
  t->fromFile_ = true;
  t->id_ = NextId();
  return t;
}

std::shared_ptr<Texture> Texture::Open(const std::string& path) {
  // PNG puts its size in the first 33 bytes; a JPEG's frame header may sit
  // after its metadata, so read a generous head.
  std::ifstream in(path, std::ios::binary);
  std::string head(64 * 1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than the buffer is normal; gcount tells how much was really read, and the rest
  // of the buffer is cut off.
  head.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
  image::ImageHeader header;
  std::string why;
  // From here an empty why means success, so each failure has to leave a reason in it.
  if (!in.is_open()) why = "cannot open the file";
  else if (image::ReadImageHeader(head, header, why) &&
           (header.width < 1 || header.height < 1 || header.width > kMaxSide || header.height > kMaxSide))
    why = "declares " + std::to_string(header.width) + "x" + std::to_string(header.height) + ", outside 1.." +
          std::to_string(kMaxSide) + " per side";
  if (!why.empty()) {
    Log::Error("cannot load image " + path + ": " + why);
    return nullptr;
  }
  return FileTexture(path, header.width, header.height);
}

// Records whether every pixel has alpha 255, looking at every fourth byte from index 3 and
// stopping at the first that differs. An empty buffer counts as not opaque. ReadPixels treats a
// negative opaque_ as not yet known.
void Texture::NotePixels(const std::vector<uint8_t>& pixels) const {
  bool opaque = !pixels.empty();
  for (size_t i = 3; opaque && i < pixels.size(); i += 4) opaque = pixels[i] == 255;
  opaque_ = opaque ? 1 : 0;
}

// Accepts a level only if it is narrower than this texture and its height matches the same scale
// within one pixel, which leaves room for rounding. For a 100x50 texture, a 56x28 level has scale
// 0.56 and is accepted; 56x40 is refused.
bool Texture::AddLevel(std::shared_ptr<Texture> level) {
  if (!level) return false;
  float scale = static_cast<float>(level->width()) / static_cast<float>(width_);
  if (std::fabs(static_cast<float>(level->height()) - scale * static_cast<float>(height_)) > 1.0f ||
      level->width() >= width_) {
    Log::Warning("texture " + name_ + ": level " + level->name() + " (" + std::to_string(level->width()) + "x" +
                 std::to_string(level->height()) + ") is not a smaller copy of " + std::to_string(width_) + "x" +
                 std::to_string(height_) + "; ignored");
    return false;
  }
  levels_.push_back({scale, std::move(level)});
  // LevelFor depends on this order, largest scale first.
  std::sort(levels_.begin(), levels_.end(),
            [](const TextureLevel& a, const TextureLevel& b) { return a.scale > b.scale; });
  return true;
}

// Picks the smallest level that still has enough pixels, allowing one percent of shortfall. With
// levels 0.84375 and 0.5625, a scale of 0.5 picks 0.5625, 0.6 picks 0.84375 and 1.0 stays with the
// full texture.
const Texture& Texture::LevelFor(float scale) const {
  const Texture* best = this;
  for (const TextureLevel& l : levels_)
    if (l.scale >= scale * 0.99f) best = l.texture.get();
  return *best;
}

std::shared_ptr<Texture> Texture::FromRgba(int width, int height, std::span<const uint8_t> pixels, std::string name) {
  if (!CheckPixels(width, height, pixels.size(), name)) return nullptr;
  std::shared_ptr<Texture> t(new Texture());
  t->width_ = width;
  t->height_ = height;
  t->name_ = std::move(name);
  t->pixels_.assign(pixels.begin(), pixels.end());
  t->NotePixels(t->pixels_);
  t->id_ = NextId();
  return t;
}

std::shared_ptr<Texture> Texture::FromImage(const image::Image& image, std::string name) {
  return FromRgba(image.width, image.height, image.pixels, std::move(name));
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color, std::string name) {
  // Checked here as well as in FromRgba, because the buffer below is allocated before FromRgba
  // sees the size.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    Log::Error("texture " + name + ": size " + std::to_string(width) + "x" + std::to_string(height) + " is invalid");
    return nullptr;
  }
  // Clamps to 0..1 and rounds to nearest, so 0.5 becomes 128. NaN becomes 0, since fmax returns
  // the other operand.
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255)); };
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = byte(color.r);
    px[i + 1] = byte(color.g);
    px[i + 2] = byte(color.b);
    px[i + 3] = byte(color.a);
  }
  return FromRgba(width, height, px, std::move(name));
}

// Replaces content and size but keeps the id; the raised version_ is what marks the change. On bad
// input the texture stays as it was.
bool Texture::SetPixels(int width, int height, std::span<const uint8_t> pixels) {
  if (!CheckPixels(width, height, pixels.size(), name_)) return false;
  width_ = width;
  height_ = height;
  pixels_.assign(pixels.begin(), pixels.end());
  NotePixels(pixels_);
  fromFile_ = false;  // the file no longer describes the content
  ++version_;
  return true;
}

// Returns a copy of the held pixels, or decodes the file without storing the result here. An empty
// result means there is nothing to read.
std::vector<uint8_t> Texture::ReadPixels() const {
  if (!pixels_.empty() || !fromFile_) return pixels_;
  if (unreadable_) return {};  // said once; a draw asks every frame
  image::Image img;
  std::string why;
  // The size must still match the one recorded at opening, because callers have already worked
  // with that width and height.
  if (!image::DecodeImageFile(name_, kFileLimits, img, why) || img.width != width_ || img.height != height_) {
    Log::Error("cannot read image " + name_ + ": " + (why.empty() ? "its size changed" : why));
    unreadable_ = true;
    return {};
  }
  if (opaque_ < 0) NotePixels(img.pixels);
  // The move is needed: a member of a local is not moved implicitly on return.
  return std::move(img.pixels);
}

uint8_t Texture::AlphaAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // Unlike ReadPixels, this keeps the decoded pixels, so repeated lookups decode once until
  // DropCpuPixelsIfReloadable clears them.
  if (pixels_.empty() && fromFile_) pixels_ = ReadPixels();
  if (pixels_.empty()) return 0;
  return pixels_[(static_cast<size_t>(y) * width_ + x) * 4 + 3];
}

void Texture::AttachGpu(TextureDevice* device, void* handle, uint32_t version) const {
  device_ = device;
  gpu_ = handle;
  gpuVersion_ = version;
}

// Forgets the handle without releasing it; afterwards the destructor no longer calls the device.
void Texture::DetachGpu() const {
  device_ = nullptr;
  gpu_ = nullptr;
  gpuVersion_ = 0;
}

void Texture::DropCpuPixelsIfReloadable() const {
  // Pixels without a file behind them, including those given to SetPixels, are the only copy and
  // must stay.
  if (fromFile_) {
    pixels_.clear();
    // clear alone keeps the capacity; this asks for the memory back.
    pixels_.shrink_to_fit();
  }
}

}  // namespace eng

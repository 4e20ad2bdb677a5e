#include "eng/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>

#include "eng/core/log.h"
#include "eng/net/image.h"

namespace eng {

namespace {
// Larger than any texture a phone GPU takes; refusing early keeps a bad file
// from asking for gigabytes.
constexpr int kMaxSide = 16384;

bool DecodeFile(const std::string& path, int& w, int& h, std::vector<uint8_t>& out, std::string& why) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    why = IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    why = SDL_GetError();
    return false;
  }
  if (rgba->w <= 0 || rgba->h <= 0 || rgba->w > kMaxSide || rgba->h > kMaxSide) {
    why = "image size " + std::to_string(rgba->w) + "x" + std::to_string(rgba->h) + " is not supported";
    SDL_FreeSurface(rgba);
    return false;
  }
  w = rgba->w;
  h = rgba->h;
  out.resize(static_cast<size_t>(w) * h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < h; ++y)
    std::memcpy(out.data() + static_cast<size_t>(y) * w * 4, static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<size_t>(w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

bool CheckPixels(int width, int height, size_t bytes, const std::string& name) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    Log::Error("texture " + name + ": size " + std::to_string(width) + "x" + std::to_string(height) +
               " is outside 1.." + std::to_string(kMaxSide));
    return false;
  }
  size_t want = static_cast<size_t>(width) * height * 4;
  if (bytes != want) {
    Log::Error("texture " + name + ": " + std::to_string(bytes) + " bytes given, " + std::to_string(want) +
               " needed for " + std::to_string(width) + "x" + std::to_string(height) + " RGBA8");
    return false;
  }
  return true;
}
}  // namespace

uint64_t Texture::NextId() {
  static uint64_t next = 1;
  return next++;
}

Texture::~Texture() {
  if (gpu_ && device_) device_->ReleaseTexture(*this);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  std::string why;
  if (!DecodeFile(path, w, h, px, why)) {
    Log::Error("cannot load image " + path + ": " + why);
    return nullptr;
  }
  std::shared_ptr<Texture> t(new Texture());
  t->width_ = w;
  t->height_ = h;
  t->name_ = path;
  t->fromFile_ = true;
  t->pixels_ = std::move(px);
  t->id_ = NextId();
  return t;
}

std::shared_ptr<Texture> Texture::FromRgba(int width, int height, std::span<const uint8_t> pixels, std::string name) {
  if (!CheckPixels(width, height, pixels.size(), name)) return nullptr;
  std::shared_ptr<Texture> t(new Texture());
  t->width_ = width;
  t->height_ = height;
  t->name_ = std::move(name);
  t->pixels_.assign(pixels.begin(), pixels.end());
  t->id_ = NextId();
  return t;
}

std::shared_ptr<Texture> Texture::FromImage(const net::Image& image, std::string name) {
  return FromRgba(image.width, image.height, image.pixels, std::move(name));
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color, std::string name) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    Log::Error("texture " + name + ": size " + std::to_string(width) + "x" + std::to_string(height) + " is invalid");
    return nullptr;
  }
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

bool Texture::SetPixels(int width, int height, std::span<const uint8_t> pixels) {
  if (!CheckPixels(width, height, pixels.size(), name_)) return false;
  width_ = width;
  height_ = height;
  pixels_.assign(pixels.begin(), pixels.end());
  fromFile_ = false;  // the file no longer describes the content
  ++version_;
  return true;
}

std::vector<uint8_t> Texture::ReadPixels() const {
  if (!pixels_.empty() || !fromFile_) return pixels_;
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  std::string why;
  if (!DecodeFile(name_, w, h, px, why) || w != width_ || h != height_) {
    Log::Error("cannot read image " + name_ + " again: " + (why.empty() ? "its size changed" : why));
    return {};
  }
  return px;
}

uint8_t Texture::AlphaAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  if (pixels_.empty() && fromFile_) pixels_ = ReadPixels();
  if (pixels_.empty()) return 0;
  return pixels_[(static_cast<size_t>(y) * width_ + x) * 4 + 3];
}

void Texture::AttachGpu(TextureDevice* device, void* handle, uint32_t version) const {
  device_ = device;
  gpu_ = handle;
  gpuVersion_ = version;
}

void Texture::DetachGpu() const {
  device_ = nullptr;
  gpu_ = nullptr;
  gpuVersion_ = 0;
}

void Texture::DropCpuPixelsIfReloadable() const {
  if (fromFile_) {
    pixels_.clear();
    pixels_.shrink_to_fit();
  }
}

}  // namespace eng

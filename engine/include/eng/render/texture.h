#pragma once
// Texture: an image the renderer can draw, shared by the sprites cut from it
// (hold it in a std::shared_ptr). Made from a PNG file or from RGBA8 pixels;
// the render backend uploads it at its first draw.
//
// Pixels are kept on the CPU until the upload; afterwards a file texture
// drops them (it can read its file again if the renderer is re-created) and
// a pixel texture keeps them. With the null backend nothing is ever uploaded.
// Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "eng/core/live_count.h"
#include "eng/core/math.h"

namespace eng {
namespace image {
struct Image;
}

enum class FilterMode : uint8_t { Point, Bilinear };

// What a render backend does with textures; implemented in the backends.
class Texture;
class TextureDevice {
public:
  virtual ~TextureDevice() = default;
  // Called by a texture being destroyed that still has a GPU copy here.
  virtual void ReleaseTexture(const Texture& texture) = 0;
};

// A smaller bake of the same picture (docs/content/pipeline.md): drawn in
// place of its texture when the screen shows that one at about `scale`.
struct TextureLevel {
  float scale = 1;  // the level's width over its texture's width
  std::shared_ptr<Texture> texture;
};

class Texture {
public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Decodes a PNG or JPEG through eng/image (header checked first, sides up
  // to 16384). A missing, corrupt, cut-off or oversized file logs an error
  // naming the path and returns nullptr.
  static std::shared_ptr<Texture> Load(const std::string& path);
  // Reads only the file's header (format and size, with the same checks);
  // the pixels are decoded at the first draw that needs them, so a picture
  // that is only ever drawn through a smaller level is never decoded. A file
  // that turns out broken then logs an error and draws nothing.
  static std::shared_ptr<Texture> Open(const std::string& path);
  // From tightly packed RGBA8 rows, top row first (pixels.size() must be
  // width*height*4; otherwise an error log and nullptr).
  static std::shared_ptr<Texture> FromRgba(int width, int height, std::span<const uint8_t> pixels,
                                           std::string name = "pixels");
  static std::shared_ptr<Texture> FromImage(const image::Image& image, std::string name = "image");
  // A plain colour, handy for quads and tests.
  static std::shared_ptr<Texture> Solid(int width, int height, Color color, std::string name = "solid");

  int width() const { return width_; }
  int height() const { return height_; }
  // Textures alive now, in the whole process (leak hunting).
  static int liveCount() { return LiveCount<Texture>::count(); }
  // The file it came from, or the name given.
  const std::string& name() const { return name_; }
  bool fromFile() const { return fromFile_; }
  FilterMode filterMode = FilterMode::Bilinear;

  // Replaces the content (same rules as FromRgba); the next draw uploads it.
  bool SetPixels(int width, int height, std::span<const uint8_t> pixels);
  // RGBA8 pixels while they are on the CPU; empty after a file texture was
  // uploaded (see ReadPixels).
  const std::vector<uint8_t>& cpuPixels() const { return pixels_; }
  // The pixels, reading the file again when they were dropped. Empty on failure.
  std::vector<uint8_t> ReadPixels() const;
  // Alpha of a texel (0..255), for hit tests and masks: reads the file again
  // when the pixels were dropped (and keeps them from then on).
  uint8_t AlphaAt(int x, int y) const;
  // True once the pixels were seen (at load, or at the first draw of an
  // opened file) and every alpha is 255: the backend draws it without
  // blending when nothing else makes it translucent.
  bool opaque() const { return opaque_ == 1; }

  // Smaller bakes of this picture, largest first (see AddLevel).
  const std::vector<TextureLevel>& levels() const { return levels_; }
  // Adds a level whose size is about scale·size on both sides (within one
  // texel); refused with a warning otherwise, since texture coordinates of
  // this texture must address the same picture in the level.
  bool AddLevel(std::shared_ptr<Texture> level);
  // The texture to draw when one texel of this one covers `scale` pixels:
  // the smallest level that is at least that big (within 1%, so a level
  // baked for the screen is drawn 1:1), else this one.
  const Texture& LevelFor(float scale) const;

  // Unique for the run; lets backends cache per texture.
  uint64_t id() const { return id_; }
  // Bumped by SetPixels: backends re-upload when it changed.
  uint32_t version() const { return version_; }

  // --- backend side
  void* gpuHandle() const { return gpu_; }
  TextureDevice* gpuDevice() const { return device_; }
  uint32_t gpuVersion() const { return gpuVersion_; }
  void AttachGpu(TextureDevice* device, void* handle, uint32_t version) const;
  // Forgets the GPU copy without releasing it (the device is going away).
  void DetachGpu() const;
  // After an upload: file textures drop their CPU pixels.
  void DropCpuPixelsIfReloadable() const;

private:
  Texture() = default;
  static uint64_t NextId();
  static std::shared_ptr<Texture> FileTexture(const std::string& path, int width, int height);
  void NotePixels(const std::vector<uint8_t>& pixels) const;

  int width_ = 0, height_ = 0;
  std::string name_;
  bool fromFile_ = false;
  mutable std::vector<uint8_t> pixels_;
  mutable int8_t opaque_ = -1;       // -1: pixels not seen yet
  mutable bool unreadable_ = false;  // the file failed when read again
  std::vector<TextureLevel> levels_;
  uint64_t id_ = 0;
  uint32_t version_ = 1;
  mutable void* gpu_ = nullptr;
  mutable TextureDevice* device_ = nullptr;
  mutable uint32_t gpuVersion_ = 0;
  LiveCount<Texture> live_;
};

}  // namespace eng

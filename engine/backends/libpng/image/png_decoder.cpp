// PNG through libpng's own API, from memory. Our read callback refuses to
// read past the end of the bytes (png_error, which jumps back here). Trap: a
// callback that ignores a short read leaves libpng parsing stale bytes, and
// it goes round one chunk forever. Warnings (bad ancillary CRCs, unknown
// chunks) are dropped, not logged.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "image/codecs.h"

namespace eng::image::detail {
namespace {

// libpng keeps ancillary chunks (text, ICC profiles) it reads; compressed
// ones are inflated. This bounds what one chunk can make it hold, far above
// what a sprite or a server picture carries.
constexpr png_alloc_size_t kMaxChunkBytes = 4u << 20;

struct Reader {
  const unsigned char* data;
  std::size_t size;
  std::size_t pos;
  char message[200];
};

void Read(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (n > r->size - r->pos) png_error(png, "file ends early");
  std::memcpy(out, r->data + r->pos, n);
  r->pos += n;
}

[[noreturn]] void Error(png_structp png, png_const_charp message) {
  auto* r = static_cast<Reader*>(png_get_error_ptr(png));
  std::snprintf(r->message, sizeof r->message, "%s", message);
  png_longjmp(png, 1);
}

void Warning(png_structp, png_const_charp) {}

}  // namespace

// No C++ object with a destructor may live in this frame between setjmp and
// a longjmp: the jump skips destructors. `out` belongs to the caller.
bool DecodePng(std::string_view bytes, const ImageHeader& header, Image& out, std::string& error) {
  Reader reader{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0, "out of memory"};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, Error, Warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = reader.message;
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    out.pixels.clear();
    out.pixels.shrink_to_fit();
    error = reader.message;
    return false;
  }
  png_set_read_fn(png, &reader, Read);
  const auto w = static_cast<png_uint_32>(header.width), h = static_cast<png_uint_32>(header.height);
  png_set_user_limits(png, w, h);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_read_info(png, info);
  if (png_get_image_width(png, info) != w || png_get_image_height(png, info) != h)
    png_error(png, "decoded image size differs from its header");
  // Whatever the colour type and depth: 8-bit RGBA, opaque where the file
  // has no alpha. No gamma correction (the pixels are used as stored).
  png_set_expand(png);  // palette and low-bit grey to 8 bits, tRNS to alpha
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  if (png_get_rowbytes(png, info) != row) png_error(png, "unexpected row size");
  try {
    out.pixels.resize(row * h);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
  // Row by row (each pass over every row for interlaced files), so no array
  // of row pointers has to live in this frame.
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, out.pixels.data() + row * y, nullptr);
  // The pixels may be complete while the file is cut after them: read on to
  // IEND so a truncated file is refused whatever part of it is missing.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  out.width = header.width;
  out.height = header.height;
  return true;
}

}  // namespace eng::image::detail

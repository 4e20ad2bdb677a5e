// JPEG through libjpeg-turbo, from memory. libjpeg's default error handler
// calls exit(); ours jumps back here and fails the decode instead. Warnings
// (corrupt but decodable data) are not printed and do not fail: the
// end-of-image check before this decoder runs is what refuses a cut-off file.
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <new>

#include <jpeglib.h>

#include "image/codecs.h"

namespace eng::image::detail {
namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->message);
  std::longjmp(e->jump, 1);
}

void Quiet(j_common_ptr) {}

}  // namespace

// No C++ object with a destructor may live in this frame between setjmp and
// a longjmp: the jump skips destructors. `out` belongs to the caller.
bool DecodeJpeg(std::string_view bytes, const ImageHeader& header, Image& out, std::string& error) {
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = ErrorExit;
  err.base.output_message = Quiet;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    out.pixels.clear();
    out.pixels.shrink_to_fit();
    error = err.message;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.image_width != static_cast<JDIMENSION>(header.width) ||
      cinfo.image_height != static_cast<JDIMENSION>(header.height)) {
    jpeg_destroy_decompress(&cinfo);
    error = "decoded image size differs from its header";
    return false;
  }
  cinfo.out_color_space = JCS_EXT_RGBA;  // libjpeg-turbo fills alpha with 0xFF
  jpeg_start_decompress(&cinfo);
  const std::size_t row = static_cast<std::size_t>(cinfo.output_width) * 4;
  try {
    out.pixels.resize(row * cinfo.output_height);
  } catch (const std::bad_alloc&) {
    jpeg_destroy_decompress(&cinfo);
    error = "out of memory";
    return false;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW line = out.pixels.data() + row * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &line, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  out.width = header.width;
  out.height = header.height;
  return true;
}

}  // namespace eng::image::detail

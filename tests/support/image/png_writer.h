#pragma once
// Builds PNG files byte by byte (stored deflate blocks, real CRCs), so tests
// can serve exact pixels, lying headers and cut-off files without any image
// library.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace image_test {

inline std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void PutBe32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

inline std::string PngChunk(std::string_view type, std::string_view data) {
  std::string out;
  PutBe32(out, static_cast<std::uint32_t>(data.size()));
  std::string body(type);
  body += data;
  out += body;
  PutBe32(out, Crc32(body));
  return out;
}

inline std::string PngSignature() { return std::string("\x89PNG\r\n\x1a\n", 8); }

// IHDR for 8-bit samples; colourType 6 = RGBA, 2 = RGB.
inline std::string Ihdr(std::uint32_t width, std::uint32_t height, int colourType = 6) {
  std::string d;
  PutBe32(d, width);
  PutBe32(d, height);
  d += static_cast<char>(8);
  d += static_cast<char>(colourType);
  d += std::string(3, '\0');  // deflate, adaptive filters, no interlace
  return PngChunk("IHDR", d);
}

// zlib stream of stored (uncompressed) blocks.
inline std::string ZlibStored(std::string_view raw) {
  std::string out = "\x78\x01";
  std::size_t pos = 0;
  do {
    const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
    const bool last = pos + n == raw.size();
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(n & 0xFF);
    out += static_cast<char>(n >> 8);
    out += static_cast<char>(~n & 0xFF);
    out += static_cast<char>((~n >> 8) & 0xFF);
    out += raw.substr(pos, n);
    pos += n;
  } while (pos < raw.size());
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBe32(out, (b << 16) | a);
  return out;
}

// A complete PNG. `pixels` are 0xRRGGBBAA, row by row; with colourType 2 the
// alpha byte is left out of the file.
inline std::string MakePng(int width, int height, const std::vector<std::uint32_t>& pixels, int colourType = 6) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // filter: none
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      raw += static_cast<char>(p >> 24);
      raw += static_cast<char>((p >> 16) & 0xFF);
      raw += static_cast<char>((p >> 8) & 0xFF);
      if (colourType == 6) raw += static_cast<char>(p & 0xFF);
    }
  }
  return PngSignature() + Ihdr(width, height, colourType) + PngChunk("IDAT", ZlibStored(raw)) + PngChunk("IEND", "");
}

// A tiny, well-formed PNG whose header claims `width` x `height`.
inline std::string PngClaiming(std::uint32_t width, std::uint32_t height) {
  return PngSignature() + Ihdr(width, height) + PngChunk("IDAT", ZlibStored(std::string(16, '\0'))) +
         PngChunk("IEND", "");
}

}  // namespace image_test

namespace image_test {

struct NamedBytes {
  const char* name;
  std::string bytes;
};

// PNGs whose data stops at or inside an ancillary chunk, or that declare a
// chunk longer than the file: the smallest files that send a loader which
// ignores short reads (and parses stale bytes) round one chunk forever.
inline std::vector<NamedBytes> CutOffPngs() {
  const std::string head = PngSignature() + Ihdr(2, 2);
  const std::string text = PngChunk("tEXt", std::string("Comment\0hello there", 19));
  std::string huge;
  PutBe32(huge, 0x7FFFFFF0u);
  huge += "tEXtComment";
  return {
      {"ends inside an ancillary chunk's data", head + text.substr(0, 12)},
      {"ends right after an ancillary chunk's header", head + text.substr(0, 8)},
      {"ends just after a whole ancillary chunk", head + text},
      {"declares an ancillary chunk longer than the file", head + huge},
  };
}

}  // namespace image_test

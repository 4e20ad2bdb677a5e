#include "eng/image/image_decoder.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "image/codecs.h"

namespace eng::image {
namespace {

std::uint32_t Be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t Be16(const unsigned char* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool ReadPngHeader(const unsigned char* b, std::size_t n, ImageHeader& h, std::string& error) {
  // signature, then the first chunk must be IHDR: length 13, "IHDR", width, height, ...
  if (n < 8 + 8 + 13 + 4 || Be32(b + 8) != 13 || std::memcmp(b + 12, "IHDR", 4) != 0) {
    error = "PNG without a complete IHDR header";
    return false;
  }
  const std::uint32_t w = Be32(b + 16), hgt = Be32(b + 20);
  h.format = ImageFormat::Png;
  // Values past INT32_MAX are invalid PNG anyway; clamp so the size check below rejects them.
  h.width = w > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(w);
  h.height = hgt > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(hgt);
  return true;
}

bool IsSof(unsigned marker) {
  // C0..CF are frame headers except DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the marker segments from SOI. Stops at the first SOF (header) or SOS
// (`scanAt`, the offset just past the SOS segment). Returns false on a broken
// segment structure.
bool WalkJpeg(const unsigned char* b, std::size_t n, ImageHeader* header, std::size_t* scanAt, std::string& error) {
  std::size_t pos = 2;
  while (true) {
    if (pos >= n || b[pos] != 0xFF) {
      error = pos >= n ? "JPEG ends before its frame header" : "JPEG with a broken marker structure";
      return false;
    }
    while (pos < n && b[pos] == 0xFF) ++pos;  // fill bytes
    if (pos >= n) {
      error = "JPEG ends before its frame header";
      return false;
    }
    const unsigned marker = b[pos++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no payload
    if (marker == 0xD9) {
      error = "JPEG without image data";
      return false;
    }
    if (pos + 2 > n) {
      error = "JPEG ends inside a segment";
      return false;
    }
    const std::size_t len = Be16(b + pos);
    if (len < 2 || pos + len > n) {
      error = "JPEG ends inside a segment";
      return false;
    }
    if (header && IsSof(marker)) {
      if (len < 8) {
        error = "JPEG with a short frame header";
        return false;
      }
      header->format = ImageFormat::Jpeg;
      header->height = static_cast<int>(Be16(b + pos + 3));
      header->width = static_cast<int>(Be16(b + pos + 5));
      return true;
    }
    if (marker == 0xDA) {
      if (header) {
        error = "JPEG scan before its frame header";
        return false;
      }
      *scanAt = pos + len;
      return true;
    }
    pos += len;
  }
}

// libjpeg only warns about a cut-off file and pads the missing rows with
// grey; demand an end-of-image marker after the scan.
bool JpegIsComplete(const unsigned char* b, std::size_t n, std::string& error) {
  std::size_t scanAt = 0;
  if (!WalkJpeg(b, n, nullptr, &scanAt, error)) return false;
  for (std::size_t i = n; i >= scanAt + 2; --i)
    if (b[i - 2] == 0xFF && b[i - 1] == 0xD9) return true;
  error = "JPEG is truncated (no end-of-image marker)";
  return false;
}

}  // namespace

bool ReadImageHeader(std::string_view bytes, ImageHeader& header, std::string& error) {
  header = {};
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  if (n >= 8 && std::memcmp(b, kPngSignature, 8) == 0) return ReadPngHeader(b, n, header, error);
  if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return WalkJpeg(b, n, &header, nullptr, error);
  error = "not a PNG or JPEG image";
  return false;
}

bool DecodeImage(std::string_view bytes, const ImageLimits& limits, Image& out, std::string& error) {
  out = {};
  if (bytes.size() > limits.maxBytes) {
    error = "image of " + std::to_string(bytes.size()) + " bytes is over the cap of " + std::to_string(limits.maxBytes);
    return false;
  }
  ImageHeader header;
  if (!ReadImageHeader(bytes, header, error)) return false;
  if (header.width < 1 || header.height < 1 || header.width > limits.maxSide || header.height > limits.maxSide) {
    error = "image declares " + std::to_string(header.width) + "x" + std::to_string(header.height) + ", outside 1.." +
            std::to_string(limits.maxSide) + " per side";
    return false;
  }
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  if (header.format == ImageFormat::Jpeg && !JpegIsComplete(b, bytes.size(), error)) return false;
  const bool ok = header.format == ImageFormat::Png ? detail::DecodePng(bytes, header, out, error)
                                                    : detail::DecodeJpeg(bytes, header, out, error);
  if (!ok) {
    out = {};
    error = "cannot decode image: " + error;
  }
  return ok;
}

bool DecodeImageFile(const std::string& path, const ImageLimits& limits, Image& out, std::string& error) {
  out = {};
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot read file: " + ec.message();
    return false;
  }
  if (size > limits.maxBytes) {
    error = "file of " + std::to_string(size) + " bytes is over the cap of " + std::to_string(limits.maxBytes);
    return false;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::ifstream in(path, std::ios::binary);
  // A file that shrank while being read shows up as a short read here; one
  // that grew is read only up to the size checked above.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot read file";
    return false;
  }
  return DecodeImage(bytes, limits, out, error);
}

}  // namespace eng::image

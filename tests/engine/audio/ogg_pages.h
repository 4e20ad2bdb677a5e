#pragma once
// The pages of an Ogg file, for tests and the fuzz harness that edit them:
// where each whole page lies, and recomputing page checksums with libogg
// (not with the decoder's own check), so an edited page stays a valid page.
#include <ogg/ogg.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace audio_test {

struct OggPageSpan {
  size_t offset = 0;
  size_t headerSize = 0;  // 27 + segment table; the body follows
  size_t size = 0;        // header and body
};

// Whole pages from the start of `b`, up to the first thing that is not one.
inline std::vector<OggPageSpan> OggPages(const std::vector<uint8_t>& b) {
  std::vector<OggPageSpan> pages;
  size_t at = 0;
  while (b.size() - at >= 27 && b[at] == 'O' && b[at + 1] == 'g' && b[at + 2] == 'g' && b[at + 3] == 'S') {
    const size_t segments = b[at + 26];
    if (b.size() - at < 27 + segments) break;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += b[at + 27 + i];
    if (b.size() - at < 27 + segments + body) break;
    pages.push_back({at, 27 + segments, 27 + segments + body});
    at += 27 + segments + body;
  }
  return pages;
}

// Rewrites the checksum of every whole page; true if any changed.
inline bool RepairOggChecksums(std::vector<uint8_t>& b) {
  bool changed = false;
  for (const OggPageSpan& p : OggPages(b)) {
    uint8_t* at = b.data() + p.offset;
    const std::vector<uint8_t> before(at + 22, at + 26);
    ogg_page page{at, static_cast<long>(p.headerSize), at + p.headerSize, static_cast<long>(p.size - p.headerSize)};
    ogg_page_checksum_set(&page);
    changed |= before != std::vector<uint8_t>(at + 22, at + 26);
  }
  return changed;
}

}  // namespace audio_test

/*
 * Converts between UTF-8 bytes and code points and cleans text for layout. DecodeOne does the
 * checking for Decode and SequenceLength, so both cut ill-formed input at the same places; Append
 * is its counterpart for writing. Sanitize decodes, filters and encodes again, which makes its
 * output well-formed.
 */
#include "eng/ui/utf8.h"

namespace eng::utf8 {

namespace {

// Decodes one code point at text[i]; returns the bytes consumed (>= 1) and
// sets ok=false for an ill-formed subpart. Follows the Unicode "maximal
// subpart" rule: consumption stops at the first byte that cannot continue.
size_t DecodeOne(std::string_view text, size_t i, char32_t& cp, bool& ok) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  ok = false;
  cp = kReplacement;
  if (b0 < 0x80) {
    cp = b0;
    ok = true;
    return 1;
  }
  int need = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  char32_t value = 0;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    value = b0 & 0x1F;
  } else if (b0 == 0xE0) {
    need = 2;
    value = b0 & 0x0F;
    // A lower second byte would encode a value below 0x800, which has a shorter form.
    lo = 0xA0;
  } else if (b0 >= 0xE1 && b0 <= 0xEC) {
    need = 2;
    value = b0 & 0x0F;
  } else if (b0 == 0xED) {
    need = 2;
    value = b0 & 0x0F;
    hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xEE && b0 <= 0xEF) {
    need = 2;
    value = b0 & 0x0F;
  } else if (b0 == 0xF0) {
    need = 3;
    value = b0 & 0x07;
    // A lower second byte would encode a value below 0x10000, which fits in three bytes.
    lo = 0x90;
  } else if (b0 >= 0xF1 && b0 <= 0xF3) {
    need = 3;
    value = b0 & 0x07;
  } else if (b0 == 0xF4) {
    need = 3;
    value = b0 & 0x07;
    hi = 0x8F;  // <= U+10FFFF
  } else {
    return 1;  // 0x80..0xC1, 0xF5..0xFF never start a sequence
  }
  size_t j = i + 1;
  for (int k = 0; k < need; ++k, ++j) {
    if (j >= text.size()) return j - i;
    const auto b = static_cast<unsigned char>(text[j]);
    const unsigned char l = k == 0 ? lo : 0x80, h = k == 0 ? hi : 0xBF;
    // The offending byte is not consumed, so it can start the next sequence: E2 82 41 gives one
    // replacement and then "A".
    if (b < l || b > h) return j - i;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    value = (value << 6) | (b & 0x3F);
  }
  cp = value;
  ok = true;
  return j - i;
}

}  // namespace

std::vector<char32_t> Decode(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp;
    bool ok;
    i += DecodeOne(text, i, cp, ok);
    out.push_back(cp);
  }
  return out;
}

void Append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    // U+00E9 becomes 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Encode(const std::vector<char32_t>& cps) {
  std::string out;
  out.reserve(cps.size());
  for (char32_t cp : cps) Append(out, cp);
  return out;
}

std::string Sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : Decode(text)) {
    // Must come before the control filter, which would drop the tab. That filter also removes
    // "\r", so "\r\n" ends up as "\n".
    if (cp == '\t') cp = ' ';
    if (cp != '\n' && (cp < 0x20 || cp == 0x7F)) continue;
    Append(out, cp);
  }
  return out;
}

// Returns at least 1 for text that is not empty, even if ill-formed, so loops that step by it
// always advance.
size_t SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  char32_t cp;
  bool ok;
  return DecodeOne(text, 0, cp, ok);
}

}  // namespace eng::utf8

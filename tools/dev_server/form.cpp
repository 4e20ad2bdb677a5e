/*
 * Parses URL-encoded form bodies and hands out their fields under strict rules. ParseForm splits
 * and decodes the body; the FormReader getters then fetch one field through Raw, which settles
 * presence, uniqueness and encoding, and add their own limits on length and characters. Anything
 * unacceptable is thrown as FormError with a message naming the field or the malformed escape, so
 * a caller that gets a value back can use it without checking again.
 */
#include "form.h"

#include <charconv>
#include <cstdint>

namespace nautilo::devserver {
namespace {

// Gives 0 to 15, or -1 for a character that is no hex digit, which Decode turns into an error.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%') {
      // Both digits must lie inside the text: for "%4" at i = 0, 2 >= 2 throws before s[2] is
      // read.
      if (i + 2 >= s.size()) throw FormError("malformed percent escape in form body");
      int hi = HexValue(s[i + 1]);
      int lo = HexValue(s[i + 2]);
      if (hi < 0 || lo < 0) throw FormError("malformed percent escape in form body");
      // "%4A" gives 4 * 16 + 10 = 74, the letter J. The result may be any byte, zero included, so
      // checks on content have to come after decoding.
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool IsNameChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

std::vector<FormField> ParseForm(std::string_view body) {
  std::vector<FormField> fields;
  std::size_t start = 0;
  // The bound is <= so that the step past the last piece, to size + 1, ends the loop; an empty
  // body makes one pass and adds nothing. Empty pieces, as in "a=1&&b=2", are skipped.
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view piece = body.substr(start, end - start);
    if (!piece.empty()) {
      std::size_t eq = piece.find('=');
      FormField f;
      // Decoding comes after the split, so an escaped "%26" or "%3D" ends up as text and never
      // separates fields. Only the first '=' divides: "a=b=c" gives a the value "b=c", and "a"
      // alone gets an empty value.
      f.name = Decode(piece.substr(0, eq));
      if (eq != std::string_view::npos) f.value = Decode(piece.substr(eq + 1));
      fields.push_back(std::move(f));
    }
    start = end + 1;
  }
  return fields;
}

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    // Lead bytes C0 and C1 are left out because they could only begin overlong two-byte forms; the
    // later length check therefore needs to cover only three and four bytes.
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else return false;
    // The last continuation byte sits at i + extra and must exist before the loop reads it.
    if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses code points that would fit a shorter form, and those above the Unicode limit; the
    // next line refuses UTF-16 surrogates.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
    if (cp >= 0xD800 && cp <= 0xDFFF) return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

// Scans all fields rather than stopping at the first match, since a duplicate may follow. The
// reference points into fields_, so it is good only as long as the reader; the public getters
// return copies.
const std::string& FormReader::Raw(std::string_view name) const {
  const std::string* found = nullptr;
  for (const auto& f : fields_) {
    if (f.name != name) continue;
    // Two values for one field would let two parts of a system disagree on
    // which one counts.
    if (found) throw FormError("field " + Quoted(name) + " given more than once");
    found = &f.value;
  }
  if (!found) throw FormError("missing field " + Quoted(name));
  if (!IsValidUtf8(*found)) throw FormError("field " + Quoted(name) + " is not valid UTF-8");
  return *found;
}

// An empty value passes only with allowEmpty, but the field itself must still be present, because
// Raw throws first.
std::string FormReader::Package(std::string_view name, bool allowEmpty) const {
  const std::string& v = Raw(name);
  if (v.empty()) {
    if (allowEmpty) return v;
    throw FormError("field " + Quoted(name) + " is empty");
  }
  if (v.size() > 128) throw FormError("field " + Quoted(name) + " is too long");
  for (unsigned char c : v)
    if (!IsNameChar(c) && c != '.') throw FormError("field " + Quoted(name) + " is not a package name");
  return v;
}

// Stricter than Package: no dots, at most 32 bytes, and never empty.
std::string FormReader::Word(std::string_view name) const {
  const std::string& v = Raw(name);
  if (v.empty()) throw FormError("field " + Quoted(name) + " is empty");
  if (v.size() > 32) throw FormError("field " + Quoted(name) + " is too long");
  for (unsigned char c : v)
    if (!IsNameChar(c)) throw FormError("field " + Quoted(name) + " is not a plain word");
  return v;
}

int FormReader::Int(std::string_view name) const {
  const std::string& v = Raw(name);
  int value = 0;
  // A leading '-' is accepted; a number too large for int sets ec and is refused below.
  auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  // from_chars accepts neither '+' nor spaces, and the whole text must be used.
  if (v.empty() || ec != std::errc() || ptr != v.data() + v.size())
    throw FormError("field " + Quoted(name) + " is not a decimal integer");
  return value;
}

// The limit counts bytes, not characters. Bytes from 0x80 up pass the control check, so non-ASCII
// text is allowed.
std::string FormReader::Text(std::string_view name, std::size_t maxBytes) const {
  const std::string& v = Raw(name);
  if (v.empty()) throw FormError("field " + Quoted(name) + " is empty");
  if (v.size() > maxBytes) throw FormError("field " + Quoted(name) + " is too long");
  for (unsigned char c : v)
    if (c < 0x20 || c == 0x7f) throw FormError("field " + Quoted(name) + " holds a control character");
  return v;
}

// The comparison is exact, case included; on a miss the error lists the choices, as in "show,
// click".
std::string FormReader::OneOf(std::string_view name, std::initializer_list<std::string_view> choices) const {
  const std::string& v = Raw(name);
  for (auto c : choices)
    if (v == c) return v;
  std::string list;
  for (auto c : choices) list += (list.empty() ? "" : ", ") + std::string(c);
  throw FormError("field " + Quoted(name) + " must be one of: " + list);
}

}  // namespace nautilo::devserver

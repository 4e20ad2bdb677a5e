#pragma once
// UTF-8 helpers for text labels: decoding to code points and sanitising
// outside or authored text before it reaches the font rasteriser.
// Pure functions, no state; safe on any thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes `text`; every ill-formed sequence (stray continuation byte,
// truncated sequence, overlong form, surrogate, value above U+10FFFF) becomes
// one U+FFFD per maximal invalid subpart, so a bad byte never swallows the
// valid characters after it.
std::vector<char32_t> Decode(std::string_view text);

// Appends the UTF-8 form of `cp` (U+FFFD for values that are not scalar values).
void Append(std::string& out, char32_t cp);
std::string Encode(const std::vector<char32_t>& cps);

// Well-formed UTF-8 for the rasteriser: invalid sequences become U+FFFD,
// tabs become spaces, carriage returns and the other C0/DEL control
// characters are dropped; line feeds stay.
std::string Sanitize(std::string_view text);

// Byte length of the well-formed sequence starting at text[0] (1 for an
// invalid byte). Lets callers step over code points without decoding all.
size_t SequenceLength(std::string_view text);

}  // namespace eng::utf8

#pragma once
// FormatNumber: an integer written with a numeric format string of the kind
// the game's content uses for scores:
//   ""           plain decimal                      7 -> "7"
//   "000"        at least three digits              7 -> "007"
//   "#,##0"      thousands separators            1234 -> "1,234"
//   "0.00"       fixed decimals (always zeros)      3 -> "3.00"
//   "0점", "'x'0", "\\#0"  literal text, quoted or escaped, kept in place
//   "pos;neg;zero" sections (the negative one is written without a sign)
//   "D3", "N0", "F1", "G"  the standard forms (digits, grouped, fixed, general)
// Separators are the invariant ones ("," and "."), whatever the language.
// Not a general formatter: no percent, no exponents (those characters are
// kept as literal text). Pure function; any thread.
#include <string>
#include <string_view>

namespace nautilo {

std::string FormatNumber(long long value, std::string_view format);

}  // namespace nautilo

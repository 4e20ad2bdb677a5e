/*
 * Writes an integer as text in one of three ways: plain digits for an empty format, a short letter
 * form such as "D3", or a custom pattern. FormatNumber separates the sign from the magnitude,
 * tries FormatStandard, and only when that refuses splits the pattern into sections at the
 * semicolons and passes one to FormatSection. Since the value is whole, the decimals written are
 * zeros.
 */
#include "game/presentation/number_format.h"

#include <cctype>
#include <string>
#include <vector>

namespace nautilo {

namespace {

// One element of a pattern; text is filled for Literal only.
struct Token {
  enum Kind { Zero, Hash, Point, Comma, Literal, Section } kind;
  std::string text;
};

std::vector<Token> Tokenize(std::string_view format) {
  std::vector<Token> tokens;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    switch (c) {
      case '0':
        tokens.push_back({Token::Zero, {}});
        break;
      case '#':
        tokens.push_back({Token::Hash, {}});
        break;
      case '.':
        tokens.push_back({Token::Point, {}});
        break;
      case ',':
        tokens.push_back({Token::Comma, {}});
        break;
      case ';':
        tokens.push_back({Token::Section, {}});
        break;
      case '\\':
        // The next character is taken literally and skipped; a backslash that ends the format adds
        // nothing.
        if (i + 1 < format.size()) tokens.push_back({Token::Literal, std::string(1, format[++i])});
        break;
      case '\'':
      case '"': {
        const size_t end = format.find(c, i + 1);
        // An unclosed quote takes the rest of the format as literal text. Otherwise i ends on the
        // closing quote and the loop steps past it.
        const size_t stop = end == std::string_view::npos ? format.size() : end;
        tokens.push_back({Token::Literal, std::string(format.substr(i + 1, stop - i - 1))});
        i = stop;
        break;
      }
      default:
        tokens.push_back({Token::Literal, std::string(1, c)});
        break;
    }
  }
  return tokens;
}

std::string Group(const std::string& digits) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes in where the digits still to come are a multiple of three: 12345 has three left
    // at index 2, giving 12,345. The test on i prevents a leading comma for 123.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

bool IsDigitPlaceholder(const Token& t) { return t.kind == Token::Zero || t.kind == Token::Hash; }

// Works in two passes: the first counts placeholders and finds grouping, the second writes the
// tokens in order using those counts.
std::string FormatSection(unsigned long long magnitude, const std::vector<Token>& tokens) {
  // Without a point this stays past the last token, so the whole section counts as the integer
  // part. Only the first point matters; later ones write nothing.
  size_t pointAt = tokens.size();
  for (size_t i = 0; i < tokens.size(); ++i)
    if (tokens[i].kind == Token::Point) {
      pointAt = i;
      break;
    }
  int placeholders = 0, firstZero = -1, fractionZeros = 0;
  bool grouping = false, seenDigit = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (i < pointAt) {
      if (IsDigitPlaceholder(t)) {
        if (t.kind == Token::Zero && firstZero < 0) firstZero = placeholders;
        ++placeholders;
        seenDigit = true;
      } else if (t.kind == Token::Comma && seenDigit) {
        // A separator counts only with a digit placeholder on both sides.
        for (size_t j = i + 1; j < pointAt; ++j)
          if (IsDigitPlaceholder(tokens[j])) grouping = true;
      }
    } else if (i > pointAt && t.kind == Token::Zero) {
      ++fractionZeros;
    }
  }
  // Every placeholder from the leftmost zero on must show a digit: "#0#" has three with the zero
  // at index 1, so at least 2 digits, and 5 becomes 05.
  const int minDigits = firstZero < 0 ? 0 : placeholders - firstZero;
  std::string digits = std::to_string(magnitude);
  // A zero value under a pattern of only # signs writes no digits at all.
  if (digits == "0" && minDigits == 0) digits.clear();
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  // Grouping follows the padding so that added zeros are grouped too: 42 with "0,000" becomes 0042
  // and then 0,042.
  if (grouping) digits = Group(digits);

  std::string out;
  // Without integer placeholders the digits still go before the point.
  if (placeholders == 0 && pointAt < tokens.size()) out += digits;
  const int length = static_cast<int>(digits.size());
  int seen = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (i < pointAt) {
      if (IsDigitPlaceholder(t)) {
        if (grouping) {
          // Grouped digits are written whole at the first placeholder, so a literal between
          // placeholders lands after the number.
          if (seen == 0) out += digits;
        } else {
          // Digits fill the placeholders from the right; the first one takes
          // every digit that is left over.
          const int index = length - (placeholders - seen);
          // For 12345 in "00-00" the first index is 5 - 4 = 1, so it takes 12, the next takes 3,
          // and the result is 123-45. A negative index means there are more placeholders than
          // digits, and nothing is written.
          if (seen == 0) {
            if (index >= 0) out += digits.substr(0, static_cast<size_t>(index) + 1);
          } else if (index >= 0) {
            out += digits[static_cast<size_t>(index)];
          }
        }
        ++seen;
      } else if (t.kind == Token::Literal) {
        out += t.text;
      }
    } else if (i == pointAt) {
      // A # after the point never writes a digit, so "0.#" must not leave a bare point behind.
      if (fractionZeros > 0) out += '.';
    } else if (t.kind == Token::Zero) {
      out += '0';
    } else if (t.kind == Token::Literal) {
      out += t.text;
    }
  }
  return out;
}

// "D3", "N0", "F", "G": a letter and up to two digits.
bool FormatStandard(unsigned long long magnitude, bool negative, std::string_view format, std::string& out) {
  // False is not an error here: it sends the format on to be read as a pattern.
  if (format.empty() || format.size() > 3) return false;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
  if (letter != 'D' && letter != 'N' && letter != 'F' && letter != 'G') return false;
  // -1 marks a missing precision, which differs from 0: "F" writes two decimals and "F0" none.
  int precision = -1;
  if (format.size() > 1) {
    precision = 0;
    for (char c : format.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      precision = precision * 10 + (c - '0');
    }
  }
  std::string digits = std::to_string(magnitude);
  switch (letter) {
    case 'D':
      if (precision > static_cast<int>(digits.size())) digits.insert(0, precision - digits.size(), '0');
      break;
    case 'N':
      digits = Group(digits);
      // N is F with grouped digits, so 1234 becomes 1,234.00.
      [[fallthrough]];
    case 'F': {
      const int decimals = precision < 0 ? 2 : precision;
      if (decimals > 0) digits += "." + std::string(static_cast<size_t>(decimals), '0');
      break;
    }
    default:
      break;
  }
  // The sign is added after padding and does not count as a digit: -7 with "D3" gives -007.
  out = (negative ? "-" : "") + digits;
  return true;
}

}  // namespace

std::string FormatNumber(long long value, std::string_view format) {
  const bool negative = value < 0;
  // Through unsigned arithmetic, so the most negative value has a magnitude too.
  const unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  if (format.empty()) return (negative ? "-" : "") + std::to_string(magnitude);
  std::string standard;
  if (FormatStandard(magnitude, negative, format, standard)) return standard;

  std::vector<std::vector<Token>> sections(1);
  for (Token& t : Tokenize(format)) {
    if (t.kind == Token::Section) {
      sections.emplace_back();
    } else {
      sections.back().push_back(std::move(t));
    }
  }
  // The second section gets the magnitude without a minus and must show the sign itself: -5 with
  // "0;(0)" gives (5). An empty section falls back to the first one, with the minus put in front.
  if (negative && sections.size() > 1 && !sections[1].empty()) return FormatSection(magnitude, sections[1]);
  if (value == 0 && sections.size() > 2 && !sections[2].empty()) return FormatSection(magnitude, sections[2]);
  std::string text = FormatSection(magnitude, sections[0]);
  return negative ? "-" + text : text;
}

}  // namespace nautilo

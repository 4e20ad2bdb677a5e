/*
 * Turns source text into tokens and string macros in one forward pass. Step looks at the character
 * at i_ and hands over to one reader, which moves i_ past what it consumed and, unless it read a
 * comment or directive, emits a token. Block comments, raw strings and spliced strings advance
 * line_ as they go, while line comments and directives leave their closing newline to Step, which
 * counts it and sets lineStart_ again. Directive text goes through a nested Lexer, so macro
 * strings are decoded by the same rules as ordinary ones.
 */
#include "cpp_lexer.h"

#include <array>

namespace nautilo::content_check {

namespace {

bool IsIdentStart(char c) {
  // Where char is signed, bytes from 0x80 up are negative, hence the cast. Counting them as
  // letters keeps a UTF-8 name in one token.
  const auto u = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || u >= 0x80;
}
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsOctal(char c) { return c >= '0' && c <= '7'; }
// Returns -1 for a non-digit, which is what ends the digit loops in Escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Picks the sequence length from the size of cp. U+00E9 takes two bytes: 0xC0 | 3 gives C3, and
// 0x80 | 0x29 gives A9. U+AC00 takes three: EA B0 80.
void AppendUtf8(std::string& out, unsigned long cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | ((cp >> 18) & 0x07));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Longest first, so "->*" wins over "->".
constexpr std::array<std::string_view, 22> kPunctuators{
    "->*", "...", "::", "->", "==", "!=", "<=", ">=", "&&", "||", "+=",
    "-=",  "*=",  "/=", "%=", "&=", "|=", "^=", "++", "--", ".*", "##"};
// "<<" and ">>" are deliberately absent: the scanner reads '<' and '>' one at
// a time to balance template argument lists such as vector<vector<int>>.

class Lexer {
public:
  explicit Lexer(std::string_view s) : s_(s) {}

  LexedSource Run() {
    while (i_ < s_.size()) Step();
    // Moves the result out, so a Lexer serves for one Run.
    return std::move(out_);
  }

private:
  // Gives '\0' past the end, so lookahead needs no bounds check: '\0' matches no quote, digit or
  // newline test.
  char At(size_t k) const { return k < s_.size() ? s_[k] : '\0'; }

  void Step() {
    const char c = s_[i_];
    if (c == '\n') {
      ++line_;
      ++i_;
      lineStart_ = true;
      return;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++i_;
      return;
    }
    if (c == '/' && At(i_ + 1) == '/') return LineComment();
    if (c == '/' && At(i_ + 1) == '*') return BlockComment();
    // Must come before lineStart_ is cleared. Whitespace and block comments leave the flag set, so
    // an indented # still opens a directive, while a # after a token is punctuation.
    if (c == '#' && lineStart_) return Directive();
    lineStart_ = false;
    if (c == '\\' && At(i_ + 1) == '\n') {  // line splice
      i_ += 2;
      ++line_;
      return;
    }
    if (IsIdentStart(c)) return IdentifierOrPrefixedLiteral();
    if (IsDigit(c) || (c == '.' && IsDigit(At(i_ + 1)))) return Number();
    if (c == '"') {
      ++i_;
      return QuotedString(line_);
    }
    if (c == '\'') return CharLiteral(i_, line_);
    Punct();
  }

  void LineComment() {
    while (i_ < s_.size() && s_[i_] != '\n') {
      // A backslash before the line break carries the comment on.
      if (s_[i_] == '\\' && At(i_ + 1) == '\n') {
        ++line_;
        ++i_;
      }
      ++i_;
    }
  }

  void BlockComment() {
    i_ += 2;
    while (i_ < s_.size() && !(s_[i_] == '*' && At(i_ + 1) == '/')) {
      if (s_[i_] == '\n') ++line_;
      ++i_;
    }
    i_ = i_ < s_.size() ? i_ + 2 : s_.size();
  }

  void Directive() {
    const int line = line_;
    std::string text;
    while (i_ < s_.size() && s_[i_] != '\n') {
      if (s_[i_] == '\\' && At(i_ + 1) == '\n') {
        // The splice becomes a space, so a define continued over several lines is lexed as one
        // while line_ keeps counting.
        text += ' ';
        i_ += 2;
        ++line_;
        continue;
      }
      if (s_[i_] == '\\' && At(i_ + 1) == '\r' && At(i_ + 2) == '\n') {
        text += ' ';
        i_ += 3;
        ++line_;
        continue;
      }
      text += s_[i_++];
    }
    // text starts with '#'. Only `define NAME <string literals>` matters.
    LexedSource inner = Lexer(std::string_view(text).substr(1)).Run();
    const auto& t = inner.tokens;
    if (t.size() < 3 || t[0].kind != TokenKind::Identifier || t[0].text != "define" ||
        t[1].kind != TokenKind::Identifier)
      return;
    // Only string literals may follow the name: a function-like macro's
    // parameter list, or any expression, makes it no constant.
    std::string value;
    for (size_t k = 2; k < t.size(); ++k) {
      if (t[k].kind != TokenKind::String) return;
      // Adjacent literals join as they do in C++: "a" "b" gives ab.
      value += t[k].text;
    }
    // Uses the line saved at the #, since line_ may have moved over splices and the nested Lexer
    // counts from 1.
    out_.macros.push_back({t[1].text, value, line});
  }

  void IdentifierOrPrefixedLiteral() {
    const size_t start = i_;
    const int line = line_;
    while (i_ < s_.size() && IsIdentChar(s_[i_])) ++i_;
    const std::string_view word = s_.substr(start, i_ - start);
    const char next = At(i_);
    // A prefix counts only when the quote follows directly; otherwise the word is an ordinary
    // identifier.
    if (next == '"') {
      if (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR") return RawString(line);
      if (word == "u8" || word == "u" || word == "U" || word == "L") {
        ++i_;
        return QuotedString(line);
      }
    }
    if (next == '\'' && (word == "u8" || word == "u" || word == "U" || word == "L")) return CharLiteral(start, line);
    Emit(TokenKind::Identifier, std::string(word), line);
  }

  // Reads loosely, without validating. In 1e+5 the sign follows an e and stays in the token; in
  // 1+5 it ends the number. A separator is taken together with the character after it, so its
  // quote never opens a character literal.
  void Number() {
    const size_t start = i_;
    ++i_;
    while (i_ < s_.size()) {
      const char c = s_[i_];
      const char prev = s_[i_ - 1];
      if (IsIdentChar(c) || c == '.') {
        ++i_;
      } else if ((c == '+' || c == '-') && (prev == 'e' || prev == 'E' || prev == 'p' || prev == 'P')) {
        ++i_;
      } else if (c == '\'' && IsIdentChar(At(i_ + 1))) {
        i_ += 2;  // digit separator: 1'000'000
      } else {
        break;
      }
    }
    Emit(TokenKind::Number, std::string(s_.substr(start, i_ - start)), line_);
  }

  // i_ is just past the opening quote.
  void QuotedString(int line) {
    std::string value;
    while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\n') {
      if (s_[i_] == '\\') {
        Escape(value);
      } else {
        value += s_[i_++];
      }
    }
    // A line break also ends the literal, but is left in place for Step to count.
    if (At(i_) == '"') ++i_;
    SkipSuffix();
    Emit(TokenKind::String, std::move(value), line);
  }

  void Escape(std::string& value) {
    ++i_;  // the backslash
    if (i_ >= s_.size()) return;
    const char e = s_[i_++];
    switch (e) {
      case 'n':
        value += '\n';
        return;
      case 't':
        value += '\t';
        return;
      case 'r':
        value += '\r';
        return;
      case 'a':
        value += '\a';
        return;
      case 'b':
        value += '\b';
        return;
      case 'f':
        value += '\f';
        return;
      case 'v':
        value += '\v';
        return;
      case '\n':
        ++line_;
        return;  // a spliced line inside the literal
      case 'x': {
        // Takes as many hex digits as follow and keeps the low byte: \x41 gives A.
        unsigned long v = 0;
        while (HexValue(At(i_)) >= 0) v = v * 16 + static_cast<unsigned long>(HexValue(s_[i_++]));
        value += static_cast<char>(v & 0xFF);
        return;
      }
      case 'u':
      case 'U': {
        const int digits = e == 'u' ? 4 : 8;
        unsigned long cp = 0;
        int n = 0;
        // Stops early when there are fewer digits than the escape calls for, and encodes what was
        // read.
        while (n < digits && HexValue(At(i_)) >= 0) {
          cp = cp * 16 + static_cast<unsigned long>(HexValue(s_[i_++]));
          ++n;
        }
        AppendUtf8(value, cp);
        return;
      }
      default:
        if (IsOctal(e)) {
          // At most three octal digits, the first already in e: \101 goes 1, 8, 65, which is A.
          unsigned long v = static_cast<unsigned long>(e - '0');
          for (int n = 1; n < 3 && IsOctal(At(i_)); ++n) v = v * 8 + static_cast<unsigned long>(s_[i_++] - '0');
          value += static_cast<char>(v & 0xFF);
          return;
        }
        value += e;  // \\ \" \' \? and anything unknown
    }
  }

  // i_ is on the quote after the R prefix.
  void RawString(int line) {
    ++i_;
    std::string delimiter;
    while (i_ < s_.size() && s_[i_] != '(' && s_[i_] != '\n' && delimiter.size() <= 16) delimiter += s_[i_++];
    if (At(i_) != '(') {
      // Not a raw string after all (a compile error); read it as an ordinary one.
      Emit(TokenKind::String, std::move(delimiter), line);
      return;
    }
    ++i_;
    // Only this exact sequence closes the literal. With delimiter x, the text a)b)x" ends at )x"
    // and yields a)b. Escapes stay undecoded.
    const std::string close = ")" + delimiter + "\"";
    const size_t end = s_.find(close, i_);
    const size_t stop = end == std::string_view::npos ? s_.size() : end;
    std::string value(s_.substr(i_, stop - i_));
    // Step never sees these line breaks, so they are counted here.
    for (char c : value)
      if (c == '\n') ++line_;
    i_ = end == std::string_view::npos ? s_.size() : end + close.size();
    SkipSuffix();
    Emit(TokenKind::String, std::move(value), line);
  }

  // `start` is where the literal (with its prefix) begins; i_ is on the quote.
  void CharLiteral(size_t start, int line) {
    // Searching from start steps over a prefix such as u8. The loop then jumps two characters at a
    // backslash, so an escaped quote does not end the literal.
    i_ = s_.find('\'', start) + 1;
    while (i_ < s_.size() && s_[i_] != '\'' && s_[i_] != '\n') i_ += s_[i_] == '\\' ? 2 : 1;
    if (At(i_) == '\'') ++i_;
    SkipSuffix();
    Emit(TokenKind::Char, std::string(s_.substr(start, i_ - start)), line);
  }

  // User-defined literal suffixes ("abc"s, "abc"sv) belong to the literal.
  void SkipSuffix() {
    while (i_ < s_.size() && IsIdentChar(s_[i_])) ++i_;
  }

  void Punct() {
    for (std::string_view p : kPunctuators) {
      // Near the end substr returns a shorter piece, which simply fails to match.
      if (s_.substr(i_, p.size()) == p) {
        Emit(TokenKind::Punct, std::string(p), line_);
        i_ += p.size();
        return;
      }
    }
    // Anything else becomes a one-character token, so Step always advances.
    Emit(TokenKind::Punct, std::string(1, s_[i_]), line_);
    ++i_;
  }

  void Emit(TokenKind kind, std::string text, int line) {
    out_.tokens.push_back({kind, std::move(text), line});
    lineStart_ = false;
  }

  std::string_view s_;
  size_t i_ = 0;
  int line_ = 1;
  bool lineStart_ = true;
  LexedSource out_;
};

}  // namespace

LexedSource Lex(std::string_view source) { return Lexer(source).Run(); }

}  // namespace nautilo::content_check

#pragma once
// CppLexer: just enough of C++'s lexical rules for the content checker to
// find string literals and the calls they are passed to. It drops comments
// and preprocessor lines, decodes ordinary, prefixed (u8, u, U, L) and raw
// string literals with their escapes, keeps character literals and numbers
// (digit separators included) apart from strings, and remembers the line of
// every token.
//
// Not a parser and not a preprocessor: macros are not expanded, except that
// `#define NAME "text"` is reported so the checker can treat it as a named
// constant. Plain values, no shared state; any thread.
#include <string>
#include <string_view>
#include <vector>

namespace nautilo::content_check {

enum class TokenKind { Identifier, String, Char, Number, Punct };

struct Token {
  TokenKind kind = TokenKind::Punct;
  // Identifier or punctuator as written; a string literal's decoded value
  // (UTF-8, without quotes, prefix or suffix); a character or number literal
  // as written.
  std::string text;
  // 1-based line where the token starts.
  int line = 1;
};

// `#define NAME "text"` (a macro that is one string literal).
struct MacroString {
  std::string name;
  std::string value;
  int line = 1;
};

struct LexedSource {
  std::vector<Token> tokens;
  std::vector<MacroString> macros;
};

// Never throws for bad input: an unterminated literal or comment ends at the
// end of the text (the compiler reports those; the checker only reads).
LexedSource Lex(std::string_view source);

}  // namespace nautilo::content_check

#pragma once
// Reading the URL-encoded form bodies of the dev server's POST requests.
// Fields come only from the body (never from the query string) and every
// value is checked against the kind of data it must be before a handler
// sees it; anything else is a FormError whose message goes back as a 400.
// Not an HTTP parser: the body is handed over by the server library.
// Plain values, no shared state: safe on the server's worker threads.
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nautilo::devserver {

class FormError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct FormField {
  std::string name;
  std::string value;
};

// Splits and percent-decodes `body` ('+' is a space). A '%' that is not
// followed by two hex digits is a FormError; empty pieces ("a=1&&b=2") are
// skipped; a piece without '=' is a field with an empty value.
std::vector<FormField> ParseForm(std::string_view body);

// Typed, checked access to the fields of one request. Each getter throws a
// FormError naming the field when it is missing, given twice, not valid
// UTF-8, or not of its kind. Fields nobody asks for are ignored.
class FormReader {
public:
  explicit FormReader(std::vector<FormField> fields) : fields_(std::move(fields)) {}
  static FormReader FromBody(std::string_view body) { return FormReader(ParseForm(body)); }

  // A package name: 1 to 128 of A-Z a-z 0-9 . _ - (empty too when allowed).
  std::string Package(std::string_view name, bool allowEmpty = false) const;
  // A short word such as a platform or a language: 1 to 32 of A-Z a-z 0-9 _ -.
  std::string Word(std::string_view name) const;
  // A decimal 32-bit integer, optionally negative, nothing around it.
  int Int(std::string_view name) const;
  // Free text of 1 to `maxBytes` bytes without control characters.
  std::string Text(std::string_view name, std::size_t maxBytes = 128) const;
  // One of the listed words, exactly.
  std::string OneOf(std::string_view name, std::initializer_list<std::string_view> choices) const;

  const std::vector<FormField>& fields() const { return fields_; }

private:
  const std::string& Raw(std::string_view name) const;
  std::vector<FormField> fields_;
};

// True when `s` is well-formed UTF-8 (no overlongs, no surrogates).
bool IsValidUtf8(std::string_view s);

}  // namespace nautilo::devserver

#pragma once
// URL-encoded form bodies. A Form is an ordered list: fields go out in the
// order given, duplicates allowed. Pure functions, any thread.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::net {

using Form = std::vector<std::pair<std::string, std::string>>;

// Percent-encodes every byte except A-Z a-z 0-9 - . _ ~ (space becomes %20,
// hex digits upper case); UTF-8 text is encoded byte by byte.
std::string UrlEncode(std::string_view bytes);

// "name=value&name=value" with both sides encoded by UrlEncode.
std::string EncodeForm(const Form& form);

}  // namespace eng::net

/*
 * Turns the text attributes of one popup element into typed fields. Initialize takes the
 * attributes one by one; the size goes through ParseSize, and both it and the font size end in
 * ParseWhole, which accepts a text only when the whole of it is one number. Rejected values are
 * logged and leave a usable default behind.
 */
#include "game/ui/popup_data.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>

#include "eng/core/log.h"

namespace nautilo {

namespace {

// Strips spaces and tabs only. The result is a view into the caller's text, so it must not outlive
// that text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Writes `out` only on success. Blanks and a plus sign are removed first because from_chars
// accepts neither in front: " +52 " gives 52, while "52px" stops before the end and fails.
template <class T> bool ParseWhole(std::string_view text, T& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for T also sets ec, so it is rejected instead of wrapping.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) return false;  // "inf" and "nan" parse, but are no size
  }
  out = value;
  return true;
}

std::string Where(const eng::XmlRecord& r) { return r.source + " line " + std::to_string(r.line); }

}  // namespace

eng::Vec2 PopupData::ParseSize(const std::string& text, const std::string& where) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) {
    eng::Log::Error(where + ": popupSize \"" + text +
                    "\" is not width/height (for example 800/500); the template's size is kept");
    return {0, 0};
  }
  const std::string_view all(text);
  const std::string_view widthText = all.substr(0, slash);
  // For "800/500/2" this is "500/2", cut to "500" below. Without a second slash find returns npos,
  // and substr keeps everything.
  std::string_view heightText = all.substr(slash + 1);
  // Anything after a second "/" is not part of the size.
  heightText = heightText.substr(0, heightText.find('/'));
  // Each side starts at 0 and is parsed on its own, so "800/x" gives (800, 0).
  eng::Vec2 size{0, 0};
  if (!ParseWhole(widthText, size.x))
    eng::Log::Warning(where + ": popupSize width \"" + std::string(widthText) + "\" is no number; read as 0");
  if (!ParseWhole(heightText, size.y))
    eng::Log::Warning(where + ": popupSize height \"" + std::string(heightText) + "\" is no number; read as 0");
  return size;
}

void PopupData::Initialize(const eng::XmlRecord& attributes) {
  key = attributes.Get("key");
  const std::string& model = attributes.Get("popupModel");
  if (auto parsed = ParsePopupModel(model)) {
    popupModel = *parsed;
  } else {
    popupModel = EPopupModel::OneButton;
    eng::Log::Warning(Where(attributes) + ": popup \"" + key + "\" has popupModel \"" + model +
                      "\", which is no model; OneButton is used");
  }
  if (const std::string* size = attributes.Find("popupSize")) popupSize = ParseSize(*size, Where(attributes));
  mainWordKey = attributes.GetOr("mainWordKey", "");
  if (const std::string* fontSize = attributes.Find("mainFontSize")) {
    if (!ParseWhole(*fontSize, mainFontSize)) {
      // ParseWhole leaves its target alone on failure, so the 0 is set here in case the field held
      // an earlier value.
      mainFontSize = 0;
      eng::Log::Warning(Where(attributes) + ": popup \"" + key + "\" has mainFontSize \"" + *fontSize +
                        "\", which is no whole number; the template's font size is kept");
    }
  }
  btn1WordKey = attributes.GetOr("btn1WordKey", "");
  btn2WordKey = attributes.GetOr("btn2WordKey", "");
}

}  // namespace nautilo

#pragma once
// The one door through which the app's screens open a web page (the terms,
// the privacy policy): the native layer's web view. Only http(s) addresses
// are opened; anything else is refused with a warning. Main thread only.
#include <string>

namespace nautilo {

// Asks the native layer to show `url` in a web view.
void OpenWebView(const std::string& url);
// The privacy policy page of the current language (English for English,
// Korean otherwise), from the build settings.
void OpenPrivacy();

}  // namespace nautilo

/*
 * Turns the game's build settings into the options the dev server starts with. SplitAddress cuts
 * an http or https address into host, port and path, and gives nothing when the text does not fit.
 * OptionsFromBuildSettings runs it on each configured address and overrides a default only where
 * the result is usable, so a broken address never stops the server from starting.
 */
#include "config_options.h"

#include <charconv>

namespace nautilo::devserver {

std::optional<AddressParts> SplitAddress(std::string_view a) {
  // rfind with position 0 matches only at the start, so this is a prefix test; the value is also
  // the prefix length, and 0 means neither scheme. The match is case-sensitive.
  std::size_t scheme = a.rfind("http://", 0) == 0 ? 7 : a.rfind("https://", 0) == 0 ? 8 : 0;
  if (scheme == 0) return std::nullopt;
  std::string_view rest = a.substr(scheme);
  std::size_t slash = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, slash);
  std::string_view path = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
  path = path.substr(0, path.find_first_of("?#"));
  if (path.empty()) path = "/";
  AddressParts parts;
  std::string_view portText;
  if (!authority.empty() && authority.front() == '[') {
    std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    parts.host = std::string(authority.substr(1, close - 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      portText = after.substr(1);
    }
  } else {
    std::size_t colon = authority.rfind(':');
    parts.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
  }
  if (parts.host.empty()) return std::nullopt;
  if (!portText.empty()) {
    auto [ptr, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), parts.port);
    // The whole text must be a number from 1 to 65535, so "80a" and "0" are refused. "host:"
    // leaves portText empty and the port at -1.
    if (ec != std::errc() || ptr != portText.data() + portText.size() || parts.port < 1 || parts.port > 65535)
      return std::nullopt;
  }
  parts.path = std::string(path);
  return parts;
}

bool IsLoopbackHost(std::string_view host) { return host == "127.0.0.1" || host == "localhost" || host == "::1"; }

DevServerOptions OptionsFromBuildSettings(const nautilo::BuildSettings& s) {
  DevServerOptions o;
  // The first loopback address with a written port wins, so serverAddressDev counts only when
  // serverAddress gives none.
  for (const std::string* address : {&s.serverAddress, &s.serverAddressDev}) {
    auto parts = SplitAddress(*address);
    if (parts && IsLoopbackHost(parts->host) && parts->port > 0) {
      o.port = parts->port;
      break;
    }
  }
  // A bare "/" is also what SplitAddress reports when no path was written, so it keeps the default
  // route.
  if (auto check = SplitAddress(s.internetCheckAddress); check && check->path != "/") o.pingPath = check->path;
  if (auto more = SplitAddress(s.moreAppsAddress); more && more->path != "/") o.moreAppsPath = more->path;
  o.versionName = s.versionName;
  o.versionCode = s.versionCode;
  o.videoChannelAddress = s.videoChannelAddress;
  return o;
}

}  // namespace nautilo::devserver

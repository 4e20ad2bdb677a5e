#pragma once
// Ties the dev server to the game's build settings: the port of the server
// address, the paths of the internet-check and package-information
// addresses, and the version and video-channel address it reports. So a
// changed config file moves both sides at once.
// Only addresses that name this machine (127.0.0.1, localhost, ::1) give the
// port; a config that points the game elsewhere leaves the default port.
#include <optional>
#include <string>
#include <string_view>

#include "dev_server.h"
#include "game/core/build_settings.h"

namespace nautilo::devserver {

struct AddressParts {
  std::string host;  // without brackets
  int port = -1;     // -1: none written
  std::string path;  // "/" when none written; no query
};

// Splits "http://host[:port][/path]"; none for anything else.
std::optional<AddressParts> SplitAddress(std::string_view address);
bool IsLoopbackHost(std::string_view host);

// The options the build settings imply (everything else stays at its default).
DevServerOptions OptionsFromBuildSettings(const nautilo::BuildSettings& settings);

}  // namespace nautilo::devserver

#pragma once
// The dev server run inside the game's own process, for a desktop game that
// starts without a separate server. The one header of tools/ that app/ may
// include (the exception is named in tools/include_check): it must stay free
// of the HTTP library and of every other third-party header, so the game's
// layers never see them.
//
// Always on 127.0.0.1, on a port the system picks, so two games, or a game
// and a test, never fight over one port. The server answers on threads of
// its own; construct and destroy on one thread (the destructor stops the
// server and joins its threads).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/core/build_settings.h"

namespace nautilo::devserver {

class DevServer;

class EmbeddedServer {
public:
  // Loads records.json and images/ from `dataDir` (the baked assets' Server
  // folder), follows `settings` for paths and version, and starts answering.
  // Throws std::runtime_error naming what failed (bad data, no port).
  // `log` receives one line per request; empty: the lines are dropped.
  EmbeddedServer(const std::filesystem::path& dataDir, const BuildSettings& settings,
                 std::function<void(const std::string&)> log = nullptr);
  ~EmbeddedServer();
  EmbeddedServer(const EmbeddedServer&) = delete;
  EmbeddedServer& operator=(const EmbeddedServer&) = delete;

  int port() const;
  // "http://127.0.0.1:<port>"
  std::string BaseUrl() const;

private:
  std::unique_ptr<DevServer> server_;
};

// Whether `address` names the dev server that `settings` describe: a
// loopback host on the port the dev server takes from them (the port of
// serverAddress, else 8765). An address the user pointed at any other
// server does not.
bool NamesDevServer(std::string_view address, const BuildSettings& settings);

// Whether any of the server addresses below names it; when none does there
// is nothing for an in-process server to answer.
bool AnyAddressNamesDevServer(const BuildSettings& settings);

// `settings` with every server address that names the dev server (server,
// development server, internet check, more apps) moved to `baseUrl`; the
// path and query of each stay. The others are left as they are.
BuildSettings PointAtEmbeddedServer(const BuildSettings& settings, std::string_view baseUrl);

}  // namespace nautilo::devserver

// The title screen's more-apps and video-channel buttons: the Lobby
// operations that read the server client (declared in game/core/lobby.h).
// The click log goes out at the press; the store page or the channel opens
// only once a parent has passed the gate.
#include "game/core/lobby.h"

#include <string>

#include "game/native/native_manager.h"
#include "game/server/server_manager_v2.h"

namespace nautilo {

namespace {
using Velmo::Module::Server::ServerManagerV2;
// The manager if the intro made it; never creates one.
ServerManagerV2* Server() { return Singleton<ServerManagerV2>::Instance(); }
}  // namespace

void Lobby::GotoMoreAppV2() {
  ServerManagerV2* server = Server();
  if (!server || !server->initResponse || !server->initResponse->more_info) return;
  const std::string package = server->initResponse->more_info->package;
  if (package.empty()) return;
  server->LogClickRequest(1, 0, 0, 0, package);
  AfterParentGate([package] { Velmo::Module::Native::NativeManager::NativeBridge()->MoreApp(package); });
}

void Lobby::GotoYoutube() {
  ServerManagerV2* server = Server();
  if (!server || !server->initResponse) return;
  server->LogClickRequest(1, 0, 0, 0, "youtube");
  const std::string link = server->initResponse->youtube_info ? server->initResponse->youtube_info->link : "";
  ServerManagerV2::OpenServerLink(
      link, [](const std::string& url) { Velmo::Module::Native::NativeManager::NativeBridge()->ShowYoutube(url); });
}

}  // namespace nautilo

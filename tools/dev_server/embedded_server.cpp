/*
 * Runs a DevServer inside the calling process and redirects the game's settings to it. The
 * constructor loads the data, takes a free port and returns with requests being accepted; only
 * then is BaseUrl known, which PointAtEmbeddedServer needs for rewriting addresses. The free
 * functions decide which addresses to move by comparing them with the port the settings imply, not
 * with the port really taken.
 */
#include "embedded_server.h"

#include "config_options.h"
#include "dev_server.h"

namespace nautilo::devserver {
namespace {

// "http://127.0.0.1:8765/ping?x" -> "<baseUrl>/ping?x".
std::string WithBase(std::string_view address, std::string_view baseUrl) {
  std::size_t scheme = address.find("://");
  std::size_t rest = address.find_first_of("/?#", scheme == std::string_view::npos ? 0 : scheme + 3);
  std::string out(baseUrl);
  if (rest != std::string_view::npos) out += address.substr(rest);
  return out;
}

// The addresses an in-process server stands in for.
constexpr std::string BuildSettings::*kServerAddresses[] = {
    &BuildSettings::serverAddress, &BuildSettings::serverAddressDev, &BuildSettings::internetCheckAddress,
    &BuildSettings::moreAppsAddress};

}  // namespace

EmbeddedServer::EmbeddedServer(const std::filesystem::path& dataDir, const BuildSettings& settings,
                               std::function<void(const std::string&)> log) {
  DevServerOptions options = OptionsFromBuildSettings(settings);
  options.bind = "127.0.0.1";
  options.port = 0;
  // DevServer prints to stdout when its log is empty, so dropping the lines takes a function that
  // does nothing.
  options.log = log ? std::move(log) : [](const std::string&) {};
  Records records = Records::Load(dataDir / "records.json");
  ImageStore images = ImageStore::Load(dataDir / "images");
  server_ = std::make_unique<DevServer>(std::move(records), std::move(images), std::move(options));
  server_->Start();
}

EmbeddedServer::~EmbeddedServer() {
  if (server_) server_->Stop();
}

int EmbeddedServer::port() const { return server_->port(); }

std::string EmbeddedServer::BaseUrl() const { return server_->BaseUrl(); }

bool NamesDevServer(std::string_view address, const BuildSettings& settings) {
  auto parts = SplitAddress(address);
  // An address without a written port has -1 here and never matches, since the options' port is
  // always positive.
  return parts && IsLoopbackHost(parts->host) && parts->port == OptionsFromBuildSettings(settings).port;
}

bool AnyAddressNamesDevServer(const BuildSettings& settings) {
  for (std::string BuildSettings::*field : kServerAddresses)
    if (NamesDevServer(settings.*field, settings)) return true;
  return false;
}

BuildSettings PointAtEmbeddedServer(const BuildSettings& settings, std::string_view baseUrl) {
  BuildSettings out = settings;
  // Tests read `settings`, not `out`: the expected port comes from serverAddress, so once that is
  // rewritten the later fields would be compared with the new port.
  for (std::string BuildSettings::*field : kServerAddresses)
    if (NamesDevServer(settings.*field, settings)) out.*field = WithBase(settings.*field, baseUrl);
  return out;
}

}  // namespace nautilo::devserver

// nautilo_dev_server: the bundled stand-in for the maker's server, so the
// whole game runs on a machine without internet. Usage is printed by --help;
// docs/content/dev-server.md describes the endpoints and the data folder.
// Exit codes: 0 stopped by a signal, 1 error, 2 bad command line,
// 3 another dev server already answers on that address (so it is reused).
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include <httplib.h>

#include "config_options.h"
#include "dev_server.h"
#include "eng/data/config.h"
#include "responses.h"

namespace fs = std::filesystem;
using namespace nautilo::devserver;

namespace {

constexpr const char* kUsage =
    "usage: nautilo_dev_server [options]\n"
    "  --port N        port to listen on (default: the port of serverAddress in the config, else 8765; 0 = any)\n"
    "  --bind ADDR     address to listen on (default 127.0.0.1; 0.0.0.0 opens it to the network)\n"
    "  --data DIR      folder with records.json and images/ (default: the build's assets/Server)\n"
    "  --config FILE   build settings to follow (default: DIR/../config/default.json)\n"
    "  --base-url URL  address prefix of the image links (default http://<bind>:<port>)\n"
    "  --force-update  announce a version newer than the build's, so the game demands an update\n"
    "  --help          this text\n";

// The bake of the same build tree: <build>/tools/dev_server/<exe> and
// <build>/assets/Server.
fs::path DefaultDataDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Two levels above the executable's folder is the build root: /b/tools/dev_server/x gives
    // /b/assets/Server. When the link cannot be read or that folder does not exist, the fallback
    // below is relative to the current directory.
    fs::path beside = (exe.parent_path() / ".." / ".." / "assets" / "Server").lexically_normal();
    if (fs::is_directory(beside, ec)) return beside;
  }
  return fs::path("build") / "assets" / "Server";
}

// Writes `port` only on success. At most five digits are accepted, so v stays at or below 99999
// and cannot overflow before the check against 65535.
bool ParsePort(std::string_view text, int& port) {
  if (text.empty() || text.size() > 5) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > 65535) return false;
  port = v;
  return true;
}

// Whether what holds the port is one of us (then the caller can use it).
bool AnotherDevServerAnswers(const DevServerOptions& o) {
  // A wildcard address is for listening, not for connecting, so the probe goes to the loopback
  // address instead.
  std::string host = o.bind == "0.0.0.0" || o.bind == "::" ? "127.0.0.1" : o.bind;
  httplib::Client client(host, o.port);
  client.set_connection_timeout(1, 0);
  client.set_read_timeout(2, 0);
  auto res = client.Get(o.pingPath.c_str());
  // Any web server could answer 200, so the identity header is required as well. A refused or
  // timed-out connection leaves `res` empty and counts as no.
  return res && res->status == 200 && res->has_header(std::string(kIdentityHeader).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // -1 means "not given", since 0 is a valid choice that asks for any port.
  int port = -1;
  std::string bind, baseUrl;
  fs::path dataDir, configFile;
  bool forceUpdate = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Moves i past the value so that the loop does not read it as an option. The next argument is
    // taken whatever it looks like: "--data --help" makes "--help" the folder.
    auto value = [&](const char* flag) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "error: %s needs a value\n%s", flag, kUsage);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--port") {
      if (!ParsePort(value("--port"), port)) {
        std::fprintf(stderr, "error: --port needs a number 0..65535\n");
        return 2;
      }
    } else if (a == "--bind") {
      bind = value("--bind");
    } else if (a == "--data") {
      dataDir = value("--data");
    } else if (a == "--config") {
      configFile = value("--config");
    } else if (a == "--base-url") {
      baseUrl = value("--base-url");
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test.
      if (baseUrl.rfind("http://", 0) != 0 && baseUrl.rfind("https://", 0) != 0) {
        std::fprintf(stderr, "error: --base-url must start with http:// or https://\n");
        return 2;
      }
    } else if (a == "--force-update") {
      forceUpdate = true;
    } else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "error: unknown argument \"%s\"\n%s", argv[i], kUsage);
      return 2;
    }
  }

  try {
    // The data folder has to be settled first, because the default config path is built from it;
    // giving --data therefore moves the config lookup too.
    if (dataDir.empty()) dataDir = DefaultDataDir();
    if (configFile.empty()) configFile = dataDir / ".." / "config" / "default.json";
    std::error_code ec;
    nautilo::BuildSettings settings;
    if (fs::exists(configFile, ec)) settings = nautilo::BuildSettings::FromConfig(eng::Config::Load(configFile));
    else
      std::fprintf(stderr, "note: no build settings at %s; using the built-in defaults\n", configFile.string().c_str());

    DevServerOptions options = OptionsFromBuildSettings(settings);
    // Only options that were given replace the build settings: --port 0 overrides a configured
    // port, while leaving --port out keeps it.
    if (port >= 0) options.port = port;
    if (!bind.empty()) options.bind = bind;
    options.baseUrl = baseUrl;
    options.forceUpdate = forceUpdate;

    Records records = Records::Load(dataDir / "records.json");
    ImageStore images = ImageStore::Load(dataDir / "images");
    for (const auto& s : images.skipped()) std::fprintf(stderr, "warning: image skipped: %s\n", s.c_str());
    // Worked out here, like the image count, for the message printed after the start: records and
    // images are moved into the server below and cannot be asked afterwards.
    const ServedVersion announced =
        ResolveVersion(records.status, options.versionName, options.versionCode, forceUpdate);
    const std::size_t imageCount = images.Names().size();
    DevServer server(std::move(records), std::move(images), options);

    try {
      server.Bind();
    } catch (const BindError& e) {
      // Port 0 names no fixed port that another instance could hold, so there is nothing to probe
      // in that case.
      if (options.port != 0 && AnotherDevServerAnswers(options)) {
        std::printf("already running on %s:%d; reusing it\n", options.bind.c_str(), options.port);
        return 3;
      }
      std::fprintf(stderr, "error: %s\n", e.what());
      return 1;
    }

    // Signals are taken by sigwait below, never by a handler on some worker
    // thread; the mask is inherited by every thread started after this.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    // Has to come before Start: a worker thread with these signals unblocked could receive one,
    // and its default action would end the process without Stop. Ignoring SIGPIPE on the next line
    // makes a write to a closed connection return an error instead of killing the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    server.Start();
    std::printf("listening on %s (data %s, %zu images, announcing version %s code %d%s)\n", server.BaseUrl().c_str(),
                dataDir.string().c_str(), imageCount, announced.name.c_str(), announced.code,
                forceUpdate ? ": newer than this build, so the game demands an update" : "");
    // Output to a pipe or file is buffered, so without the flush a parent process waiting for this
    // line would not see it while sigwait blocks.
    std::fflush(stdout);
    int sig = 0;
    // The main thread rests here until one of the three signals arrives. Which one it was makes no
    // difference.
    sigwait(&stopSignals, &sig);
    server.Stop();
    std::printf("stopped\n");
    return 0;
  } catch (const std::exception& e) {
    // Bad records, a missing image folder and other exceptions from the setup above all end here.
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
}

#include "systems.h"

#include <exception>
#include <filesystem>

#include "eng/anim/anim.h"
#include "eng/audio/audio.h"
#include "eng/core/log.h"
#include "eng/net/curl_transport.h"
#include "eng/net/http.h"
#include "eng/physics/physics.h"
#include "eng/prefs/prefs.h"
#include "eng/prefs/prefs_location.h"
#include "eng/prefs/sqlite_preferences.h"
#include "eng/scene/scene_manager.h"
#include "eng/tween/tweens.h"
#include "game/core/build_settings.h"
#include "tools/dev_server/embedded_server.h"

namespace nautilo {
namespace {

// The game's folder in the user's data directory ($XDG_DATA_HOME/nautilo).
constexpr std::string_view kDataFolder = "nautilo";

// Keeps a module's service alive for the run and tears it down in order.
template <class T> class Holder : public eng::AppSystem {
public:
  explicit Holder(std::unique_ptr<T> value) : value_(std::move(value)) {}
private:
  std::unique_ptr<T> value_;
};

class HttpSystem : public eng::AppSystem {
public:
  // Dropping the transport closes its kept-alive connections; the in-process
  // dev server, stopped after this, would otherwise wait out their idle time.
  ~HttpSystem() override {
    eng::net::Http::Current().Reset();
    eng::net::Http::Install(nullptr);
  }
};

}  // namespace

// The composition root's list: each entry installs one module's frame hooks
// and returns what keeps it alive. They run after the core (clock, input,
// rendering) and are torn down in reverse order before it.
std::vector<eng::SystemInstaller> GameSystems(GameSystemsOptions choices) {
  std::vector<eng::SystemInstaller> systems;

  systems.push_back({"settings", [](eng::App&) -> std::unique_ptr<eng::AppSystem> {
                       // From the config the App has read (and reported on) already.
                       InstallBuildSettings();
                       return nullptr;
                     }});

  // Before anything sends a request: the addresses must name the running
  // server first. Torn down after "http", so no request outlives it.
  systems.push_back(
      {"dev server", [choices](eng::App& app) -> std::unique_ptr<eng::AppSystem> {
         const BuildSettings& settings = BuildSettings::Current();
         if (!choices.embeddedServer || !settings.embeddedServer) return nullptr;
         if (!devserver::AnyAddressNamesDevServer(settings)) {
           eng::Log::Info("dev server: not started: no server address of the build settings names it");
           return nullptr;
         }
         try {
           auto server =
               std::make_unique<devserver::EmbeddedServer>(std::filesystem::path(app.assetDir()) / "Server", settings);
           BuildSettings::Install(devserver::PointAtEmbeddedServer(settings, server->BaseUrl()));
           eng::Log::Info("dev server: in-process on " + server->BaseUrl());
           return std::make_unique<Holder<devserver::EmbeddedServer>>(std::move(server));
         } catch (const std::exception& e) {
           // The game still runs; it treats the configured server as unreachable.
           eng::Log::Warning(std::string("dev server: not started (the configured addresses stay): ") + e.what());
           return nullptr;
         }
       }});

  systems.push_back({"preferences", [](eng::App& app) -> std::unique_ptr<eng::AppSystem> {
                       std::filesystem::path file = eng::PrefsFilePath(app.options().dataDir, kDataFolder);
                       eng::Preferences::Install(std::make_unique<eng::SqlitePreferences>(file));
                       return nullptr;
                     }});

  systems.push_back({"audio", [](eng::App& app) -> std::unique_ptr<eng::AppSystem> {
                       eng::AudioSettings settings;
                       settings.device =
                           app.options().headless ? eng::AudioDeviceKind::Null : eng::AudioDeviceKind::Sdl;
                       settings.clock = &app.clock();  // the null device follows the run's clock
                       auto audio = std::make_unique<eng::Audio>(settings);
                       eng::Audio* raw = audio.get();
                       app.engine().AddHook(eng::Phase::Pump, 10, "audio", [raw] { raw->Update(); });
                       return std::make_unique<Holder<eng::Audio>>(std::move(audio));
                     }});

  systems.push_back({"http", [](eng::App& app) -> std::unique_ptr<eng::AppSystem> {
                       eng::net::CurlOptions options;
                       options.noProxy = "127.0.0.1,localhost";  // the bundled dev server is on loopback
                       eng::net::Http::Install(eng::net::MakeCurlTransport(options));
                       app.engine().AddHook(eng::Phase::Posts, 0, "http", [] { eng::net::Http::Current().Poll(); });
                       return std::make_unique<HttpSystem>();
                     }});

  systems.push_back({"physics", [](eng::App& app) -> std::unique_ptr<eng::AppSystem> {
                       eng::InstallPhysics(app.engine());
                       return nullptr;
                     }});

  systems.push_back({"tweens", [](eng::App& app) -> std::unique_ptr<eng::AppSystem> {
                       eng::InstallTweens(app.engine());
                       return nullptr;
                     }});

  systems.push_back({"animation", [](eng::App& app) -> std::unique_ptr<eng::AppSystem> {
                       eng::InstallAnimation(app.engine());
                       return nullptr;
                     }});

  systems.push_back({"scenes", [](eng::App& app) -> std::unique_ptr<eng::AppSystem> {
                       eng::InstallScenes(app.engine());
                       return nullptr;
                     }});

  return systems;
}

}  // namespace nautilo

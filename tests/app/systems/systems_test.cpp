#include "app/systems.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/run_app.h"
#include "eng/net/http.h"
#include "eng/scene/game_object.h"
#include "game/core/build_settings.h"
#include "game/core/util.h"
#include "support/game/game_run.h"
#include "support/headless/headless_app.h"
#include "support/light/temp_dir.h"

using nautilo::BuildSettings;
using nautilo::Util;

namespace {

class Checker : public eng::Component {};

testing_support::HeadlessOptions LogicOnly() {
  testing_support::HeadlessOptions o;
  o.pixels = false;
  return o;
}

// The game's own installers, without the ones that would touch this
// machine's user data or sound device.
std::vector<eng::SystemInstaller> NetworkSystems(nautilo::GameSystemsOptions options = {}) {
  const std::set<std::string> wanted = {"settings", "dev server", "http"};
  std::vector<eng::SystemInstaller> out;
  for (eng::SystemInstaller& s : nautilo::GameSystems(options))
    if (wanted.count(s.name)) out.push_back(std::move(s));
  EXPECT_EQ(out.size(), wanted.size());
  return out;
}

// Runs frames (each waiting a little for the loopback answer) until `done`.
bool RunUntilAnswered(testing_support::HeadlessApp& h, const bool& done) {
  return h.RunUntil(
      [&] {
    if (!done) eng::net::Http::Current().Wait(std::chrono::milliseconds(20));
    return done;
      },
      500);
}

// A game started with the default build settings finds its server: the one
// it runs itself, on a loopback port of the system's choosing.
TEST(GameSystems, DefaultSettingsReachTheInProcessServer) {
  testing_support::RunScope run;
  auto h = std::make_unique<testing_support::HeadlessApp>(LogicOnly());
  h->app().Install(NetworkSystems());
  const BuildSettings& s = BuildSettings::Current();
  const std::string prefix = "http://127.0.0.1:";
  ASSERT_EQ(s.serverAddress.rfind(prefix, 0), 0u) << s.serverAddress;
  EXPECT_NE(s.serverAddress, "http://127.0.0.1:8765");
  EXPECT_EQ(s.serverAddressDev, s.serverAddress);
  EXPECT_EQ(s.internetCheckAddress, s.serverAddress + "/ping");
  EXPECT_EQ(s.moreAppsAddress, s.serverAddress + "/more-apps");
  EXPECT_EQ(h->log().Count(eng::LogLevel::Info, "dev server: in-process on " + s.serverAddress), 1) << h->log().Dump();

  auto* checker = eng::GameObject::Create("checker")->AddComponent<Checker>();
  bool checked = false;
  std::optional<bool> connected;
  checker->StartTask(Util::CCheckInternetConnection([&](bool ok) {
    connected = ok;
    checked = true;
  }));
  ASSERT_TRUE(RunUntilAnswered(*h, checked));
  EXPECT_EQ(connected, true) << h->log().Dump();

  const eng::net::Form form = {{"package_name", s.packageId}, {"os", "android"}, {"language", "english"}};
  bool answered = false;
  nlohmann::json init;
  int status = 0;
  eng::net::Http::Current().PostForm(s.ServerUrl(false, "/rpc/mobile/other/main/init/v2/"), form, checker,
                                     [&](eng::net::Response r) {
    status = r.status;
    init = nlohmann::json::parse(r.body, nullptr, false);
    answered = true;
  });
  ASSERT_TRUE(RunUntilAnswered(*h, answered));
  EXPECT_EQ(status, 200);
  ASSERT_TRUE(init.is_object()) << init;
  EXPECT_EQ(init["status_info"]["version"], s.versionName);
  ASSERT_FALSE(init["popup_list"].empty());
  // The pictures are on the same server, so they load too.
  for (const auto& p : init["popup_list"]) EXPECT_EQ(p["img_url"].get<std::string>().rfind(s.serverAddress, 0), 0u);
  EXPECT_EQ(init["event_info"][0]["img_url"].get<std::string>().rfind(s.serverAddress, 0), 0u);

  // At exit the client lets go of its kept-alive connections before the
  // server stops, so the stop never waits out their idle time.
  h.reset();
  EXPECT_EQ(eng::net::Http::Current().transport(), nullptr);
}

// Off (by the flag, or by the setting), or pointed at another server: no
// server of its own, and the configured addresses exactly as they are.
TEST(GameSystems, SwitchedOffOrPointedElsewhereTheAddressesStayAsConfigured) {
  testing_support::RunScope run;
  BuildSettings elsewhere;
  elsewhere.serverAddress = "https://api.example.org";
  elsewhere.serverAddressDev = "https://dev.example.org";
  elsewhere.internetCheckAddress = "https://api.example.org/ping";
  elsewhere.moreAppsAddress = "http://localhost:9000/more-apps";  // a server of the user's own
  BuildSettings off;
  off.embeddedServer = false;
  const struct {
    const char* name;
    bool flag;
    const BuildSettings* configured;  // nullptr: the baked config's
  } cases[] = {
      {"flag", false, nullptr},
      {"setting", true, &off},
      {"another server", true, &elsewhere},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<eng::SystemInstaller> systems = NetworkSystems({.embeddedServer = c.flag});
    if (c.configured) {
      // In place of what the config file would say.
      systems.insert(systems.begin() + 1, {"configured", [&c](eng::App&) -> std::unique_ptr<eng::AppSystem> {
                                             BuildSettings::Install(*c.configured);
                                             return nullptr;
                                           }});
    }
    testing_support::HeadlessApp app(LogicOnly());
    app.app().Install(std::move(systems));
    const BuildSettings& s = BuildSettings::Current();
    const BuildSettings expected = c.configured ? *c.configured : BuildSettings{};
    EXPECT_EQ(s.serverAddress, expected.serverAddress);
    EXPECT_EQ(s.serverAddressDev, expected.serverAddressDev);
    EXPECT_EQ(s.internetCheckAddress, expected.internetCheckAddress);
    EXPECT_EQ(s.moreAppsAddress, expected.moreAppsAddress);
    EXPECT_EQ(app.log().Count(eng::LogLevel::Info, "dev server: in-process"), 0) << app.log().Dump();
    EXPECT_EQ(app.log().Count(eng::LogLevel::Info, "dev server: not started: no server address"),
              c.configured == &elsewhere ? 1 : 0)
        << app.log().Dump();
  }
}

// The command line: --no-embedded-server reaches the systems, and the
// engine's own parser never sees it.
TEST(RunApp, TheNoEmbeddedServerFlagKeepsTheConfiguredAddresses) {
  testing_support::RunScope run;
  testing_support::TempDir data;  // the preferences of these runs
  for (bool off : {false, true}) {
    SCOPED_TRACE(off ? "--no-embedded-server" : "no flag");
    std::vector<std::string> args = {"nautilo", "--headless", "--frames", "1", "--data-dir", data.path().string()};
    if (off) args.insert(args.begin() + 1, "--no-embedded-server");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::string address;
    const int rc = nautilo::RunApp(static_cast<int>(argv.size()), argv.data(), "nautilo",
                                   [&] { address = BuildSettings::Current().serverAddress; });
    EXPECT_EQ(rc, 0);
    if (off) {
      EXPECT_EQ(address, BuildSettings{}.serverAddress);
    } else {
      EXPECT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << address;
      EXPECT_NE(address, BuildSettings{}.serverAddress);
    }
  }
}

}  // namespace

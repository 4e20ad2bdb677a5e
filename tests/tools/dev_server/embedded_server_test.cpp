#include "tools/dev_server/embedded_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <httplib.h>

#include "eng/data/config.h"

using nautilo::BuildSettings;
using namespace nautilo::devserver;
namespace fs = std::filesystem;

namespace {

fs::path BakedAssets() {
  const char* assets = std::getenv("NAUTILO_ASSETS");
  return assets ? fs::path(assets) : fs::path();
}

}  // namespace

// Only an address of the dev server the settings describe moves: a user who
// pointed an address at some other server keeps it, path and query intact.
TEST(EmbeddedServer, OnlyAddressesNamingTheDevServerMove) {
  const struct {
    const char* serverAddress;
    const char* address;  // put in internetCheckAddress
    const char* moved;    // nullptr: left as it is
  } cases[] = {
      {"http://127.0.0.1:8765", "http://127.0.0.1:8765/ping", "http://127.0.0.1:4242/ping"},
      {"http://127.0.0.1:8765", "http://localhost:8765/ping?x=1", "http://127.0.0.1:4242/ping?x=1"},
      {"http://127.0.0.1:8765", "http://[::1]:8765", "http://127.0.0.1:4242"},
      {"http://127.0.0.1:8765", "https://127.0.0.1:8765/ping", "http://127.0.0.1:4242/ping"},
      {"http://127.0.0.1:9000", "http://127.0.0.1:9000/ping", "http://127.0.0.1:4242/ping"},
      // another server on this machine, a server elsewhere, no port at all
      {"http://127.0.0.1:8765", "http://127.0.0.1:9000/ping", nullptr},
      {"http://127.0.0.1:8765", "https://api.example.org:8765/ping", nullptr},
      {"http://127.0.0.1:8765", "http://127.0.0.1/ping", nullptr},
      {"http://192.168.0.5:8765", "http://127.0.0.1:8765/ping", "http://127.0.0.1:4242/ping"},
      {"https://api.example.org", "http://127.0.0.1:9000/ping", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.serverAddress) + " " + c.address);
    BuildSettings s;
    s.serverAddress = c.serverAddress;
    s.serverAddressDev = c.serverAddress;
    s.internetCheckAddress = c.address;
    BuildSettings moved = PointAtEmbeddedServer(s, "http://127.0.0.1:4242");
    EXPECT_EQ(moved.internetCheckAddress, c.moved ? c.moved : c.address);
    EXPECT_EQ(NamesDevServer(c.address, s), c.moved != nullptr);
  }
  // The defaults: all four server addresses move, nothing else does.
  BuildSettings d;
  BuildSettings m = PointAtEmbeddedServer(d, "http://127.0.0.1:4242");
  EXPECT_EQ(m.serverAddress, "http://127.0.0.1:4242");
  EXPECT_EQ(m.serverAddressDev, "http://127.0.0.1:4242");
  EXPECT_EQ(m.internetCheckAddress, "http://127.0.0.1:4242/ping");
  EXPECT_EQ(m.moreAppsAddress, "http://127.0.0.1:4242/more-apps");
  EXPECT_EQ(m.videoChannelAddress, d.videoChannelAddress);
  EXPECT_EQ(m.privacyPolicyEn, d.privacyPolicyEn);
}

// Two in one process (two games, or a game and a test) each get a port of
// their own on loopback, never the configured 8765, and answer there.
TEST(EmbeddedServer, EachOneTakesAFreeLoopbackPortAndAnswersThere) {
  const fs::path assets = BakedAssets();
  ASSERT_FALSE(assets.empty()) << "NAUTILO_ASSETS is not set";
  const BuildSettings settings = BuildSettings::FromConfig(eng::Config::Load(assets / "config" / "default.json"));
  EmbeddedServer a(assets / "Server", settings);
  EmbeddedServer b(assets / "Server", settings);
  EXPECT_NE(a.port(), b.port());
  for (const EmbeddedServer* s : {&a, &b}) {
    EXPECT_GT(s->port(), 0);
    EXPECT_NE(s->port(), 8765);
    EXPECT_EQ(s->BaseUrl(), "http://127.0.0.1:" + std::to_string(s->port()));
    httplib::Client client("127.0.0.1", s->port());
    auto ping = client.Head("/ping");
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->status, 200);
  }
}

TEST(EmbeddedServer, MissingDataIsAnErrorNotAHalfStartedServer) {
  EXPECT_THROW(EmbeddedServer(fs::path("no-such-folder"), BuildSettings{}), std::runtime_error);
}

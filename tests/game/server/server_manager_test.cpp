/*
 * Runs the load of the promoted app from request to finished icon, and checks the button that
 * shows it. A test scripts replies on the fake transport, starts the manager's load task, then
 * advances frames until the record and its picture have come in; the results are read from the
 * manager, the image cache and the button. The loaded flag and the completion event are static and
 * outlive a manager, so tests that load repeatedly reset the run between rounds. The last test
 * swaps in the curl transport and a local server.
 */
#include "game/server/server_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "dev_server.h"
#include "eng/core/device.h"
#include "eng/net/curl_transport.h"
#include "eng/scene/game_object.h"
#include "eng/ui/canvas.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "game/core/build_settings.h"
#include "game/server/more_app_ui.h"
#include "game/server/web_texture_cache.h"
#include "server_fixture.h"
#include "support/image/png_writer.h"

using namespace Velmo::Module::Server;
using namespace server_test;

namespace {

// This is the img_url and img_name of the records below joined without anything between them. The
// scripted reply is found only if the manager builds the address in the same way.
const std::string kIconUrl = "http://127.0.0.1/images/icon_octopus.png";

// 188x188: the left half red, the right half blue, so the 94x94 icon keeps
// the split exactly (two source pixels to one).
std::string SplitPng(int side) {
  // One factor is widened before the multiplication, so the product is computed as size_t and not
  // as int.
  std::vector<std::uint32_t> px(static_cast<size_t>(side) * side);
  // Pixels are packed as red, green, blue, alpha. For a side of 188, columns 0 to 93 are red and
  // 94 to 187 blue.
  for (int i = 0; i < side * side; ++i) px[i] = (i % side) < side / 2 ? 0xFF0000FFu : 0x0000FFFFu;
  return image_test::MakePng(side, side, px);
}

class ServerManagerTest : public ServerTest {
protected:
  int completes = 0;
  // Starts as true, the opposite of what the first test expects, so a false afterwards shows that
  // the listener really ran and saw the flag still unset.
  bool loadedAtComplete = true;

  ServerManagerTest() {
    // Set before any load starts, because the package id goes into the body of the request.
    eng::DeviceFacts::Current().packageId = "com.example.nautilo";
    ServerManager::OnLoadComplete->Add([this] {
      ++completes;
      loadedAtComplete = ServerManager::isLoaded;
    });
  }
  // Starts the load on the manager itself and returns without waiting. Nothing is ready until the
  // caller has run frames.
  ServerManager* Load() {
    ServerManager* m = ServerManager::Instance();
    m->StartTask(m->CLoadData());
    return m;
  }
  std::string Url() const { return Constants::RPC_MODULE::INIT_MAIN_INFO(); }
};

TEST_F(ServerManagerTest, PostsPackageAndOsAndPreparesA94PixelIconOfTheFirstApp) {
  http->Respond(Url(), eng::net::FakeReply(200, R"({"moreApp": [
      {"package_name": "com.example.nautilo", "name": "Us", "img_url": "http://127.0.0.1/images/", "img_name": "icon_octopus.png"},
      {"package_name": "com.example.other", "img_url": "http://127.0.0.1/images/", "img_name": "other.png"}],
    "moreAppIOS": [{"package_name": "ios.only", "img_url": "x", "img_name": "y"}]})",
                                           "application/json"));
  http->Respond(kIconUrl, eng::net::FakeReply(200, SplitPng(188), "image/png"));
  ServerManager* m = Load();
  EXPECT_FALSE(ServerManager::isLoaded);
  // Two downloads follow one another here, first the record and then the icon it names, so several
  // frames are needed.
  app.RunFrames(8);
  ASSERT_TRUE(ServerManager::isLoaded) << app.log().Dump();
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(loadedAtComplete) << "OnLoadComplete is raised before isLoaded is set";

  ASSERT_GE(http->requests().size(), 1u);
  // The record request must come first, as the icon's address is known only from its reply.
  const eng::net::TransportRequest& post = http->requests().front();
  EXPECT_EQ(post.method, eng::net::Method::Post);
  EXPECT_EQ(post.url, nautilo::BuildSettings::Current().moreAppsAddress);
  EXPECT_EQ(post.body, "package=com.example.nautilo&os=android");
  EXPECT_EQ(post.contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(post.connectTimeout, eng::net::kDefaultConnectTimeout);
  EXPECT_EQ(post.totalTimeout, eng::net::kDefaultTotalTimeout);
  EXPECT_EQ(post.maxBytes, eng::net::kDefaultMaxBytes);

  // This app itself is listed first and is not filtered out.
  EXPECT_EQ(m->packageName(), "com.example.nautilo");
  EXPECT_EQ(m->appImgInfo(), kIconUrl);
  // The record does carry a name, "Us", but the manager's appName stays empty after a load.
  EXPECT_EQ(m->appName(), "");
  const std::shared_ptr<eng::Sprite>& icon = m->MoreAppThumbsSprite();
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(icon->texture()->width(), 94);
  ASSERT_EQ(icon->texture()->height(), 94);
  EXPECT_EQ(icon->rect().width, 94.0f);
  EXPECT_EQ(icon->pixelsPerUnit(), 100.0f);
  EXPECT_EQ(icon->pivot().x, 0.5f);
  EXPECT_EQ(icon->pivot().y, 0.5f);
  const std::vector<uint8_t> px = icon->texture()->ReadPixels();
  // ReadPixels gives four bytes for each pixel, row by row. Index 0 is the red of the first pixel;
  // 93 * 4 = 372 is the red of the last pixel in that row and 374 its blue.
  EXPECT_EQ(px[0], 0xFF);           // left: red
  EXPECT_EQ(px[93 * 4 + 2], 0xFF);  // right: blue
  EXPECT_EQ(px[93 * 4], 0x00);
  EXPECT_EQ(WebTextureCache::Instance()->imageCache.count(kIconUrl), 1u) << "the icon goes through the cache";
}

TEST_F(ServerManagerTest, InstalledAppsAreSkipped) {
  http->Respond(Url(), eng::net::FakeReply(200, R"({"moreApp": [
      {"package_name": "com.a", "img_url": "http://127.0.0.1/", "img_name": "a.png"},
      {"package_name": "com.b", "img_url": "http://127.0.0.1/", "img_name": "b.png"}]})"));
  ServerManager* m = ServerManager::Instance();
  // Filled by hand before the task starts, so the load finds com.a installed, passes over it and
  // takes the next entry, com.b.
  m->_install_list = {"com.a"};
  EXPECT_TRUE(m->GetInstallStatus("com.a"));
  EXPECT_FALSE(m->GetInstallStatus("com.b"));
  m->StartTask(m->CLoadData());
  app.RunFrames(8);
  EXPECT_EQ(m->packageName(), "com.b");
  EXPECT_EQ(m->appImgInfo(), "http://127.0.0.1/b.png");
}

// One scripted reply together with the package name and icon address the manager should hold
// afterwards.
struct HostileCase {
  const char* name;
  eng::net::FakeReply reply;
  const char* package;
  const char* image;
};

TEST_F(ServerManagerTest, FailuresAndHostileRecordsLeaveFieldsEmptyAndStillComplete) {
  // Each field is judged separately: a numeric package gives an empty name while the address still
  // becomes "u/i", and a null img_url with the name "i" gives just "i". Only the first entry
  // counts if it is malformed, so a leading 7 is not skipped in favour of com.a behind it. A 500
  // is refused although its body would parse.
  const HostileCase cases[] = {
      {"500", eng::net::FakeReply(500, R"({"moreApp": [{"package_name": "com.a"}]})"), "", ""},
      {"time-out", eng::net::FakeReply::Failure(eng::net::ErrorKind::Timeout, "timed out"), "", ""},
      {"not JSON", eng::net::FakeReply(200, "<html>"), "", ""},
      {"empty body", eng::net::FakeReply(200, ""), "", ""},
      {"top level array", eng::net::FakeReply(200, "[1, 2]"), "", ""},
      {"no moreApp", eng::net::FakeReply(200, R"({"moreAppIOS": [{"package_name": "x"}]})"), "", ""},
      {"moreApp null", eng::net::FakeReply(200, R"({"moreApp": null})"), "", ""},
      {"moreApp a string", eng::net::FakeReply(200, R"({"moreApp": "com.a"})"), "", ""},
      {"moreApp empty", eng::net::FakeReply(200, R"({"moreApp": []})"), "", ""},
      {"entry not an object", eng::net::FakeReply(200, R"({"moreApp": [7, {"package_name": "com.a"}]})"), "", ""},
      {"package a number",
       eng::net::FakeReply(200, R"({"moreApp": [{"package_name": 5, "img_url": "u/", "img_name": "i"}]})"), "", "u/i"},
      {"nulls", eng::net::FakeReply(200, R"({"moreApp": [{"package_name": null, "img_url": null, "img_name": "i"}]})"),
       "", "i"},
      {"image parts objects",
       eng::net::FakeReply(200, R"({"moreApp": [{"package_name": "com.a", "img_url": {}, "img_name": [1]}]})"), "com.a",
       ""},
      {"members missing", eng::net::FakeReply(200, R"({"moreApp": [{}]})"), "", ""},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset also drops the listener added by the fixture, which is why one is added again
    // below. If the old one stayed, each load would count twice.
    testing_support::ResetGameRun();
    completes = 0;
    ServerManager::OnLoadComplete->Add([this] { ++completes; });
    http->Respond(Url(), c.reply);
    ServerManager* m = Load();
    app.RunFrames(8);
    EXPECT_TRUE(ServerManager::isLoaded) << app.log().Dump();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(m->packageName(), c.package);
    EXPECT_EQ(m->appImgInfo(), c.image);
    EXPECT_EQ(m->MoreAppThumbsSprite(), nullptr);
    // Removes this round's manager, and the frame after it completes the removal, so the next case
    // begins with empty fields.
    eng::Destroy(&m->gameObject());
    app.RunFrames(1);
    // Keeps the dump printed on a failure down to the messages of the current case.
    app.log().Clear();
  }
  // Only the package-information requests went out: no address, or one
  // that is not http(s), is never fetched.
  for (const auto& r : http->requests()) EXPECT_EQ(r.url, Url());
}

// The record itself is good each time, so the package name must survive while the icon alone is
// missing. The replies are an error status, a header claiming 4097 pixels a side, and a body one
// byte over the limit.
TEST_F(ServerManagerTest, AnIconThatFailsOrIsTooLargeLeavesNoIconButTheLoadCompletes) {
  const eng::net::FakeReply icons[] = {
      eng::net::FakeReply(404, ""),
      eng::net::FakeReply(200, image_test::PngClaiming(4097, 4097), "image/png"),
      eng::net::FakeReply(200, std::string(eng::net::kDefaultMaxImageBytes + 1, 'x'), "image/png"),
  };
  for (const eng::net::FakeReply& icon : icons) {
    testing_support::ResetGameRun();
    http->Respond(Url(), eng::net::FakeReply(200, R"({"moreApp": [{"package_name": "com.a",
        "img_url": "http://127.0.0.1/images/", "img_name": "icon_octopus.png"}]})"));
    http->Respond(kIconUrl, icon);
    ServerManager* m = Load();
    app.RunFrames(8);
    EXPECT_TRUE(ServerManager::isLoaded);
    EXPECT_EQ(m->packageName(), "com.a");
    EXPECT_EQ(m->MoreAppThumbsSprite(), nullptr);
    EXPECT_EQ(WebTextureCache::Instance()->imageCache.count(kIconUrl), 0u);
    eng::Destroy(&m->gameObject());
    // All cases use the same icon address, so the cache is removed as well and each case has to
    // download for itself.
    eng::Destroy(&WebTextureCache::Instance()->gameObject());
    app.RunFrames(1);
  }
}

// Scripts one good record and its icon in the constructor, but starts no load. Each test chooses
// whether the button or the load comes first.
class MoreAppUITest : public ServerManagerTest {
protected:
  eng::Image* front = nullptr;
  eng::Image* icon = nullptr;
  eng::Image* back = nullptr;

  MoreAppUITest() {
    http->Respond(Url(), eng::net::FakeReply(200, R"({"moreApp": [{"package_name": "com.a",
        "img_url": "http://127.0.0.1/images/", "img_name": "icon_octopus.png"}]})"));
    http->Respond(kIconUrl, eng::net::FakeReply(200, SplitPng(188), "image/png"));
  }
  // Front starts visible and back hidden, the reverse of what a button shows before a load. The
  // first test can therefore tell that the button switched them itself. The three images are
  // assigned before a frame has run, so they are in place for the button's first one.
  MoreAppUI* MakeButton() {
    auto* canvas = eng::GameObject::Create("Canvas", nullptr, std::make_unique<eng::RectTransform>());
    canvas->AddComponent<eng::Canvas>();
    auto part = [&](const char* name) {
      auto* go = eng::GameObject::Create(name, &canvas->transform(), std::make_unique<eng::RectTransform>());
      return go->AddComponent<eng::Image>();
    };
    front = part("front");
    icon = part("icon");
    back = part("back");
    back->gameObject().SetActive(false);
    auto* ui = canvas->AddComponent<MoreAppUI>();
    ui->frontImage = front;
    ui->iconImage = icon;
    ui->backImage = back;
    return ui;
  }
  // Looks at the object's own flag, which is what the button switches.
  bool Shown(eng::Image* i) const { return i->gameObject().activeSelf(); }
};

TEST_F(MoreAppUITest, AButtonMadeBeforeTheLoadShowsItsBackThenTheIconWhenTheLoadCompletes) {
  MakeButton();
  app.RunFrames(1);
  EXPECT_FALSE(Shown(front));
  EXPECT_TRUE(Shown(back));
  EXPECT_EQ(icon->sprite(), nullptr);
  // The button already exists and is not touched again, so the change to the icon has to come from
  // the load's completion.
  Load();
  app.RunFrames(8);
  ASSERT_TRUE(ServerManager::isLoaded);
  ASSERT_NE(icon->sprite(), nullptr);
  EXPECT_EQ(icon->sprite(), ServerManager::Instance()->MoreAppThumbsSprite());
  EXPECT_TRUE(Shown(front));
  EXPECT_TRUE(Shown(icon));
  EXPECT_FALSE(Shown(back));
}

TEST_F(MoreAppUITest, AButtonMadeAfterTheLoadShowsTheIconOnItsFirstFrame) {
  Load();
  app.RunFrames(8);
  ASSERT_TRUE(ServerManager::isLoaded);
  // The completion event has already been raised by now, so this button cannot wait for it and
  // must find the finished load by itself.
  MakeButton();
  app.RunFrames(1);
  EXPECT_NE(icon->sprite(), nullptr);
  EXPECT_TRUE(Shown(front));
  EXPECT_FALSE(Shown(back));
}

// The real transport against the bundled dev server on a loopback port of
// this test's own.
TEST_F(ServerManagerTest, LoadsFromTheDevServerOverLoopback) {
  using namespace nautilo::devserver;
  ImageStore images;
  ASSERT_EQ(images.Add("icon_octopus.png", SplitPng(188)), "");
  Records records = Records::Parse(R"({"more_apps": [
      {"package_name": "com.example.octopuspaint", "name": "Octopus", "image": "icon_octopus.png"}]})",
                                   "test records");
  DevServerOptions options;
  // Port 0 lets the system pick a free port, so parallel runs do not collide. The real number is
  // known only after Bind, which is why the address is put together below it.
  options.port = 0;
  options.log = [](const std::string&) {};
  DevServer server(std::move(records), std::move(images), options);
  server.Bind();
  server.Start();
  // Works on a copy of the current settings and changes just the address. It must be installed
  // before Load, which sends its request there.
  nautilo::BuildSettings settings = nautilo::BuildSettings::Current();
  settings.moreAppsAddress = "http://127.0.0.1:" + std::to_string(server.port()) + "/more-apps";
  nautilo::BuildSettings::Install(settings);

  eng::net::CurlOptions curl;
  // Keeps loopback traffic direct even where the environment sets a proxy.
  curl.noProxy = "127.0.0.1";
  eng::net::Http::Current().Reset();
  eng::net::Http::Install(eng::net::MakeCurlTransport(curl));
  // The pointer referred to the fake transport, which has just been replaced, so it must not be
  // used from here on.
  http = nullptr;

  ServerManager* m = Load();
  // Frames on the manual clock; between them the test waits on the sockets
  // (bounded), never on a clock.
  for (int i = 0; i < 400 && !ServerManager::isLoaded; ++i) {
    // Waiting comes before the frame, so data that has arrived is handled by the poll that the
    // frame runs.
    eng::net::Http::Current().Wait(std::chrono::milliseconds(50));
    app.RunFrames(1);
  }
  ASSERT_TRUE(ServerManager::isLoaded) << app.log().Dump();
  EXPECT_EQ(m->packageName(), "com.example.octopuspaint");
  // The record gave only a file name. The full address, including the port chosen at run time, was
  // added by the server.
  EXPECT_EQ(m->appImgInfo(), "http://127.0.0.1:" + std::to_string(server.port()) + "/images/icon_octopus.png");
  ASSERT_NE(m->MoreAppThumbsSprite(), nullptr) << app.log().Dump();
  EXPECT_EQ(m->MoreAppThumbsSprite()->texture()->width(), 94);
  EXPECT_EQ(m->MoreAppThumbsSprite()->texture()->height(), 94);
}

}  // namespace

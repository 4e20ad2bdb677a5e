/*
 * Checks how NativeManager makes its bridge object on demand and how DummyNativeManager answers
 * the bridge's operations. The first read of NativeBridge() or NativeEvent() builds the object,
 * and later reads return the same one until it is destroyed. The tests run on the NativeTest
 * fixture, so they judge results by the captured log and by the launches recorded in links instead
 * of by a browser starting. Where earlier output would disturb a count, the log or the launch list
 * is cleared first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "eng/scene/game_object.h"
#include "eng/scene/scene.h"
#include "game/native/dummy_native_manager.h"
#include "game/native/native_manager.h"
#include "native_fixture.h"

using namespace Velmo::Module::Native;
using native_test::NativeTest;

namespace {

TEST_F(NativeTest, FirstReadCreatesOnePersistentAndroidManagerObjectInBothRoles) {
  INativeMessageBridge* bridge = NativeManager::NativeBridge();
  ASSERT_NE(bridge, nullptr);
  NativeEvent* events = NativeManager::NativeEvent();
  ASSERT_NE(events, nullptr);
  // The cast crosses from one interface to the other on the same object, so equal pointers prove
  // that a single component fills both roles.
  EXPECT_EQ(dynamic_cast<INativeMessageBridge*>(events), bridge);
  EXPECT_NE(dynamic_cast<DummyNativeManager*>(events), nullptr);
  EXPECT_EQ(events->gameObject().name(), "AndroidManager");
  EXPECT_TRUE(events->gameObject().scene()->isPersistent());
  // Both roles have been read by now, yet each start-up line appears once, so the second read ran
  // neither Awake() nor Init() again.
  EXPECT_EQ(InfoLines(), (std::vector<std::string>{"DummyNativeManager Awake()", "DummyNativeManager Init()"}));

  Frames(2);
  EXPECT_EQ(NativeManager::NativeBridge(), bridge);
  EXPECT_EQ(NativeManager::NativeEvent(), events);
  EXPECT_EQ(logs.Count(eng::LogLevel::Info, "Awake()"), 1);
}

TEST_F(NativeTest, ABridgeWhoseObjectWasDestroyedIsMadeAgainNotUsedDangling) {
  NativeEvent* first = NativeManager::NativeEvent();
  // A frame runs after Destroy() so that the next read finds the object gone. From here on first
  // must not be dereferenced.
  eng::Destroy(&first->gameObject());
  Frames(1);
  NativeEvent* second = NativeManager::NativeEvent();
  ASSERT_NE(second, nullptr);
  // The new pointer isn't compared with first, because a new object may get the old address. The
  // second Awake() line below is the proof that it was rebuilt.
  EXPECT_EQ(dynamic_cast<INativeMessageBridge*>(second), NativeManager::NativeBridge());
  EXPECT_EQ(logs.Count(eng::LogLevel::Info, "DummyNativeManager Awake()"), 2);
}

TEST_F(NativeTest, TheBuildsMakerChoosesTheBridge) {
  // Recorder adds no behaviour; its type alone tells whether the maker's component was used.
  class Recorder : public DummyNativeManager {};
  int made = 0;
  // A maker gets the object already named, adds its component and hands back both roles through
  // MakeRoles(). It must be set before the first read, which is what runs it.
  NativeManager::SetBridgeMaker([&](eng::GameObject& go) {
    ++made;
    EXPECT_EQ(go.name(), "AndroidManager");
    return NativeManager::MakeRoles(go.AddComponent<Recorder>());
  });
  EXPECT_NE(dynamic_cast<Recorder*>(NativeManager::NativeBridge()), nullptr);
  // Reading the other role must reuse what the maker returned, so the count stays at 1.
  NativeManager::NativeEvent();
  EXPECT_EQ(made, 1);
}

struct LoggedCall {
  const char* name;
  std::function<void(INativeMessageBridge&)> call;
  const char* line;
};

TEST_F(NativeTest, EveryDummyOperationLogsItsLineWithTheArgument) {
  const std::vector<LoggedCall> calls{
      {"MoreApp", [](INativeMessageBridge& b) { b.MoreApp("com.maker.other"); },
       "DummyNativeManager - MoreApp() com.maker.other"},
      {"ShowAppPage", [](INativeMessageBridge& b) { b.ShowAppPage("com.maker.page"); },
       "DummyNativeManager - ShowAppPage() com.maker.page"},
      {"BannerAd", [](INativeMessageBridge& b) { b.BannerAd("on"); }, "DummyNativeManager - BannerAd() on"},
      {"InterstitialAd", [](INativeMessageBridge& b) { b.InterstitialAd("off"); },
       "DummyNativeManager - InterstitialAd() off"},
      {"InterstitialAd+cb", [](INativeMessageBridge& b) { b.InterstitialAd("on", nullptr); },
       "DummyNativeManager - InterstitialAd() on"},
      {"OpenWebView", [](INativeMessageBridge& b) { b.OpenWebView("https://example.org/a"); },
       "DummyNativeManager - OpenWebView() https://example.org/a"},
      {"ShowYoutube", [](INativeMessageBridge& b) { b.ShowYoutube("https://video.example/c"); },
       "DummyNativeManager - ShowYoutube(https://video.example/c)"},
      {"OpenWebAppView", [](INativeMessageBridge& b) { b.OpenWebAppView("https://app.example/"); },
       "DummyNativeManager - OpenWebAppView(https://app.example/)"},
  };
  INativeMessageBridge& bridge = *NativeManager::NativeBridge();
  // The log is cleared for each row, and just the first Info line is compared, so an operation may
  // log more after it.
  for (const LoggedCall& c : calls) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    c.call(bridge);
    ASSERT_FALSE(InfoLines().empty());
    EXPECT_EQ(InfoLines().front(), c.line);
  }
  logs.Clear();
  EXPECT_EQ(bridge.GetVersionCode(), 0);
  EXPECT_TRUE(logs.entries().empty());
}

TEST_F(NativeTest, DummyInterstitialRunsItsCloseCallbackAtOnceWhateverTheAction) {
  INativeMessageBridge& bridge = *NativeManager::NativeBridge();
  std::vector<std::string> closed;
  // The callback copies action because the loop variable ends with each pass. No frame is run, so
  // the three entries in closed can only come from callbacks run inside the call itself.
  for (std::string action : {"on", "off", ""})
    bridge.InterstitialAd(action, [&closed, action] { closed.push_back(action); });
  EXPECT_EQ(closed, (std::vector<std::string>{"on", "off", ""}));
}

TEST_F(NativeTest, DummyOpensOnlyWebLinksAndWithoutAShell) {
  INativeMessageBridge& bridge = *NativeManager::NativeBridge();
  bridge.OpenWebView("https://example.org/policy?lang=ko");
  bridge.ShowYoutube("http://video.example/channel");
  // Fatal on a wrong size, since the lines below index both entries. Each link is one whole
  // argument of xdg-open, so its '?' and '=' need no quoting.
  ASSERT_EQ(links.launches.size(), 2u);
  EXPECT_EQ(links.launches[0], (std::vector<std::string>{"xdg-open", "https://example.org/policy?lang=ko"}));
  EXPECT_EQ(links.launches[1], (std::vector<std::string>{"xdg-open", "http://video.example/channel"}));

  // What the maker's server sends is outside input: nothing but a web link
  // may reach the opener.
  links.launches.clear();
  logs.Clear();
  // The list holds other schemes, web schemes with an empty host, a leading dash that a command
  // could read as an option, a space, a line break and the empty string.
  const std::vector<std::string> refused{"file:///etc/passwd",
                                         "javascript:alert(1)",
                                         "intent://scan#Intent;end",
                                         "ftp://example.org/",
                                         "http://",
                                         "https:///path",
                                         "-h",
                                         "https://example.org/a b",
                                         "https://example.org/$(reboot)\n",
                                         ""};
  for (const std::string& url : refused) {
    bridge.OpenWebView(url);
    bridge.ShowYoutube(url);
  }
  EXPECT_TRUE(links.launches.empty());
  // Both operations refuse each entry with one warning: 10 entries make 20 lines.
  EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "link refused"), static_cast<int>(2 * refused.size()));

  // The web-app view has no desktop form and opens nothing.
  bridge.OpenWebAppView("https://example.org/");
  EXPECT_TRUE(links.launches.empty());
}

TEST_F(NativeTest, AFailedOpenerStartIsAnErrorNotACrash) {
  // The launcher still records the attempt before reporting failure, hence one launch and one
  // Error line naming the link.
  links.startSucceeds = false;
  NativeManager::NativeBridge()->OpenWebView("https://example.org/");
  EXPECT_EQ(links.launches.size(), 1u);
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "cannot open link https://example.org/"), 1);
}

}  // namespace

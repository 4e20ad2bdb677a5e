/*
 * Checks how build settings are formed from their built-in defaults, from JSON text or files, and
 * from one set layered over another. The tests without a running app pass a Config to FromConfig
 * and compare the resulting fields with a default-built object. LogCapture is created before the
 * config is read, so warnings and errors from loading count as part of the result. Two tests also
 * replace the process-wide current settings, and put a usable value back before they end so that
 * later tests don't inherit theirs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "eng/app/app.h"
#include "eng/core/device.h"
#include "eng/data/config.h"
#include "game/core/build_settings.h"
#include "support/light/log_capture.h"
#include "support/light/temp_dir.h"

using eng::Config;
using eng::LogLevel;
using nautilo::BuildSettings;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Compares field by field with EXPECT, so one run reports each field that differs instead of
// stopping at the first. A field that is not listed here is not compared, so a new setting needs
// its own line for the layering and shipped-file tests to cover it.
void ExpectSame(const BuildSettings& a, const BuildSettings& b) {
  EXPECT_EQ(a.serverAddress, b.serverAddress);
  EXPECT_EQ(a.serverAddressDev, b.serverAddressDev);
  EXPECT_EQ(a.internetCheckAddress, b.internetCheckAddress);
  EXPECT_EQ(a.storePageAndroid, b.storePageAndroid);
  EXPECT_EQ(a.storePageOther, b.storePageOther);
  EXPECT_EQ(a.privacyPolicyKo, b.privacyPolicyKo);
  EXPECT_EQ(a.privacyPolicyEn, b.privacyPolicyEn);
  EXPECT_EQ(a.termsKo, b.termsKo);
  EXPECT_EQ(a.termsEn, b.termsEn);
  EXPECT_EQ(a.adApplicationId, b.adApplicationId);
  EXPECT_EQ(a.bannerAdUnitId, b.bannerAdUnitId);
  EXPECT_EQ(a.interstitialAdUnitId, b.interstitialAdUnitId);
  EXPECT_EQ(a.appStoreId, b.appStoreId);
  EXPECT_EQ(a.packageId, b.packageId);
  EXPECT_EQ(a.versionName, b.versionName);
  EXPECT_EQ(a.versionCode, b.versionCode);
  EXPECT_EQ(a.videoChannelAddress, b.videoChannelAddress);
  EXPECT_EQ(a.moreAppsAddress, b.moreAppsAddress);
  EXPECT_EQ(a.embeddedServer, b.embeddedServer);
}

// The stream is a temporary that is flushed and closed at the end of the statement, so the file is
// complete before a test loads it. Binary mode keeps the text byte for byte.
void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

TEST(BuildSettings, DefaultsStayOnLoopbackWithTestIdentifiers) {
  BuildSettings s;
  EXPECT_EQ(s.ServerUrl(false, "/rpc/mobile/other/main/init/v2/"),
            "http://127.0.0.1:8765/rpc/mobile/other/main/init/v2/");
  // A path without a leading slash gets one, while the path above that already has one doesn't get
  // a second.
  EXPECT_EQ(s.ServerUrl(true, "ping"), "http://127.0.0.1:8765/ping");
  EXPECT_EQ(s.internetCheckAddress, "http://127.0.0.1:8765/ping");
  // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
  // "starts with this prefix".
  EXPECT_EQ(s.moreAppsAddress.rfind("http://127.0.0.1:8765/", 0), 0u);
  // The ad network's published test ids.
  EXPECT_EQ(s.adApplicationId.rfind("ca-app-pub-3940256099942544", 0), 0u);
  EXPECT_EQ(s.bannerAdUnitId.rfind("ca-app-pub-3940256099942544/", 0), 0u);
  EXPECT_EQ(s.interstitialAdUnitId.rfind("ca-app-pub-3940256099942544/", 0), 0u);
  // Pages are on the reserved example domain.
  for (const std::string* page : {&s.privacyPolicyKo, &s.privacyPolicyEn, &s.termsKo, &s.termsEn,
                                  &s.videoChannelAddress, &s.storePageAndroid, &s.storePageOther})
    EXPECT_EQ(page->rfind("https://example.com/", 0), 0u) << *page;
  // Comparing addresses rather than text shows that the accessor returns a reference to the member
  // itself, and would tell the two languages apart even if their pages had equal text.
  EXPECT_EQ(&s.PrivacyPolicyPage(true), &s.privacyPolicyEn);
  EXPECT_EQ(&s.PrivacyPolicyPage(false), &s.privacyPolicyKo);
  EXPECT_EQ(&s.TermsPage(true), &s.termsEn);
  EXPECT_EQ(&s.TermsPage(false), &s.termsKo);
}

TEST(BuildSettings, FileOverridesOnlyTheKeysItHas) {
  TempDir dir;
  Write(dir / "config.json", R"({
    "serverAddress": "https://api.example.org/",
    "serverAddressDev": "http://127.0.0.1:9000///",
    "versionCode": 42,
    "versionName": "1.4.2",
    "appStoreId": 1234567890,
    "packageId": "org.example.sea",
    "embeddedServer": false,
    "futureKey": {"anything": [1, 2]}
  })");
  LogCapture log;
  BuildSettings s = BuildSettings::FromConfig(Config::Load(dir / "config.json"));
  // The unknown "futureKey" is passed over without a log entry, so a file with extra keys still
  // loads quietly.
  EXPECT_EQ(log.entries().size(), 0u) << log.Dump();
  EXPECT_EQ(s.serverAddress, "https://api.example.org");
  EXPECT_EQ(s.ServerUrl(false, "/rpc/mobile/advertise/show/"), "https://api.example.org/rpc/mobile/advertise/show/");
  EXPECT_EQ(s.ServerUrl(true, "/x"), "http://127.0.0.1:9000/x");
  EXPECT_EQ(s.versionCode, 42);
  EXPECT_EQ(s.versionName, "1.4.2");
  EXPECT_EQ(s.packageId, "org.example.sea");
  EXPECT_FALSE(s.embeddedServer);
  // The default is true, so the false above can only have come from the file.
  EXPECT_TRUE(BuildSettings{}.embeddedServer);
  EXPECT_EQ(s.StorePageForAppStoreId(), "https://example.com/store/app/id1234567890");
  BuildSettings d;
  // Keys missing from the file keep the values of a default-built object.
  EXPECT_EQ(s.internetCheckAddress, d.internetCheckAddress);
  EXPECT_EQ(s.bannerAdUnitId, d.bannerAdUnitId);
  EXPECT_EQ(s.termsKo, d.termsKo);
}

TEST(BuildSettings, WrongTypesAndNonWebAddressesKeepDefaultsWithAWarningEach) {
  LogCapture log;
  // The raw string needs the "json" delimiter because the text contains a closing parenthesis
  // followed by a quote, after alert(1), which would end a plain raw string early.
  BuildSettings s = BuildSettings::FromConfig(Config::FromText(R"json({
    "versionCode": "42",
    "appStoreId": -5,
    "internetCheckAddress": "ftp://127.0.0.1/ping",
    "privacyPolicyEn": "javascript:alert(1)",
    "termsEn": "https://example.net/terms en",
    "bannerAdUnitId": 17,
    "termsKo": "https://example.net/terms/ko"
  })json",
                                                               "cfg.json"));
  BuildSettings d;
  EXPECT_EQ(s.versionCode, d.versionCode);
  EXPECT_EQ(s.appStoreId, d.appStoreId);
  EXPECT_EQ(s.internetCheckAddress, d.internetCheckAddress);
  EXPECT_EQ(s.privacyPolicyEn, d.privacyPolicyEn);
  EXPECT_EQ(s.termsEn, d.termsEn);
  EXPECT_EQ(s.bannerAdUnitId, d.bannerAdUnitId);
  // The one valid entry is still applied, so a rejected key doesn't discard the rest of the file.
  EXPECT_EQ(s.termsKo, "https://example.net/terms/ko");
  // Six in total here and one for each of the six keys below together mean that no key warns twice
  // and that the valid "termsKo" doesn't warn.
  EXPECT_EQ(log.Count(LogLevel::Warning), 6) << log.Dump();
  EXPECT_EQ(log.Errors(), 0) << log.Dump();
  for (const char* key : {"\"versionCode\"", "\"appStoreId\"", "\"internetCheckAddress\"", "\"privacyPolicyEn\"",
                          "\"termsEn\"", "\"bannerAdUnitId\""})
    EXPECT_EQ(log.Count(LogLevel::Warning, std::string("cfg.json: ") + key), 1) << key << "\n" << log.Dump();
}

TEST(BuildSettings, LayersOverABaseAndInstallsForTheRun) {
  BuildSettings base = BuildSettings::FromConfig(Config::FromText(R"({"versionCode": 5, "packageId": "a.b"})", "base"));
  // Without a second argument FromConfig starts from the defaults; with one it starts from that
  // base. Here 6 replaces the base's 5, while "a.b" shows through because the top layer has no
  // packageId.
  BuildSettings top = BuildSettings::FromConfig(Config::FromText(R"({"versionCode": 6})", "top"), base);
  EXPECT_EQ(top.versionCode, 6);
  EXPECT_EQ(top.packageId, "a.b");
  ExpectSame(BuildSettings::FromConfig(Config{}, base), base);

  // Install changes state shared by the whole process, so the earlier settings are copied first
  // and put back below.
  BuildSettings before = BuildSettings::Current();
  BuildSettings::Install(top);
  EXPECT_EQ(BuildSettings::Current().versionCode, 6);
  BuildSettings::Install(before);
  EXPECT_EQ(BuildSettings::Current().versionCode, before.versionCode);
}

// The App reads the config file once; the game's start-up step takes its
// settings from what was read, so a bad --config is reported once, and a
// good one reaches both the settings and the device facts.
TEST(BuildSettings, TheRunReadsItsConfigOnceAndTheGameTakesItFromThere) {
  TempDir dir;
  // The text breaks off after a readable versionCode of 42, yet the case below expects the
  // default: nothing is taken from a file that fails to parse.
  Write(dir / "malformed.json", "{ \"versionCode\": 42, ");
  Write(dir / "good.json", R"({"versionCode": 42, "packageId": "org.example.sea", "versionName": "4.2"})");
  const struct {
    const char* file;
    int errors;
    int versionCode;
    const char* packageId;
  } cases[] = {
      {"malformed.json", 1, BuildSettings{}.versionCode, "com.example.nautilo"},
      {"good.json", 0, 42, "org.example.sea"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = (dir / c.file).string();
    // Created before the App, and outside its scope, so it captures what is logged while the
    // config is read as well as during shutdown.
    LogCapture log;
    {
      eng::AppOptions o;
      o.headless = true;
      o.nullRenderer = true;
      o.lang = "en";
      o.configPath = file;
      eng::App app(o);
      nautilo::InstallBuildSettings();
      EXPECT_EQ(BuildSettings::Current().versionCode, c.versionCode);
      // The device facts must agree with the settings, for the fallback values as well as for
      // those read from the file.
      EXPECT_EQ(eng::DeviceFacts::Current().versionCode, c.versionCode);
      EXPECT_EQ(eng::DeviceFacts::Current().packageId, c.packageId);
    }
    EXPECT_EQ(log.Errors(), c.errors) << log.Dump();
    // This count equals the total above, so the single error for the malformed file names that
    // file, and no other error is logged.
    EXPECT_EQ(log.Count(LogLevel::Error, file), c.errors) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Warning, file), 0) << log.Dump();
  }
  // Both the settings and the config outlive the App, so they are reset here for the tests that
  // follow.
  BuildSettings::Install(BuildSettings{});
  Config::Install(Config{});
}

TEST(BuildSettings, StorePageIdsArePercentEncoded) {
  BuildSettings s;
  EXPECT_EQ(s.StorePageForPackage("com.example.sea_app"),
            "https://example.com/store/apps/details?id=com.example.sea_app");
  // Characters with a meaning in a query are escaped: "&" becomes %26, "=" %3D, the space %20 and
  // "#" %23. The dots and the underscore in the id above stay as they are.
  EXPECT_EQ(s.StorePageForPackage("x&y=1 #z"), "https://example.com/store/apps/details?id=x%26y%3D1%20%23z");
  s.storePageAndroid = "https://example.com/fixed";
  // With this page address the result is the address itself, and the package id isn't added.
  EXPECT_EQ(s.StorePageForPackage("ignored"), "https://example.com/fixed");
}

// The shipped config file must parse cleanly and hold the same values as the
// built-in defaults, so that a build without it behaves the same.
TEST(BuildSettings, ShippedDefaultFileMatchesTheBuiltInDefaults) {
  const char* assets = std::getenv("NAUTILO_ASSETS");
  // The asset folder comes from the environment, so a run without it skips the test instead of
  // failing.
  if (!assets) GTEST_SKIP() << "NAUTILO_ASSETS is not set";
  std::filesystem::path file = std::filesystem::path(assets) / "config" / "default.json";
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  LogCapture log;
  BuildSettings s = BuildSettings::FromConfig(Config::Load(file));
  EXPECT_EQ(log.entries().size(), 0u) << log.Dump();
  ExpectSame(s, BuildSettings{});
}

}  // namespace

/*
 * Checks how BuildSettings is filled from JSON and how its addresses are put together. Load reads
 * a file and FromText takes the text directly; both start from a base, the built-in defaults if
 * none is given, and replace only the keys that hold usable values. A bad value costs one warning
 * and keeps that field, while an unusable document costs one error and keeps the whole base. A
 * LogCapture made before the call lets the tests count those messages. Install replaces the
 * settings that Current returns, so the test that uses it puts the old ones back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "eng/data/build_settings.h"
#include "support/light/log_capture.h"
#include "support/light/temp_dir.h"

using eng::BuildSettings;
using eng::LogLevel;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Compares field by field so that a failure names the field that differs. A field not listed here
// goes unchecked in the tests that rely on this helper, so a new setting needs a line of its own.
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
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the test loads it.
void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

TEST(BuildSettings, DefaultsStayOnLoopbackWithTestIdentifiers) {
  BuildSettings s;
  EXPECT_EQ(s.ServerUrl(false, "/rpc/mobile/other/main/init/v2/"),
            "http://127.0.0.1:8765/rpc/mobile/other/main/init/v2/");
  // The path may come with or without a leading slash; the join yields exactly one either way.
  EXPECT_EQ(s.ServerUrl(true, "ping"), "http://127.0.0.1:8765/ping");
  EXPECT_EQ(s.internetCheckAddress, "http://127.0.0.1:8765/ping");
  // rfind with position 0 can match only at the very start, so a result of 0 means "begins with".
  EXPECT_EQ(s.moreAppsAddress.rfind("http://127.0.0.1:8765/", 0), 0u);
  // The ad network's published test ids.
  EXPECT_EQ(s.adApplicationId.rfind("ca-app-pub-3940256099942544", 0), 0u);
  EXPECT_EQ(s.bannerAdUnitId.rfind("ca-app-pub-3940256099942544/", 0), 0u);
  EXPECT_EQ(s.interstitialAdUnitId.rfind("ca-app-pub-3940256099942544/", 0), 0u);
  // Pages are on the reserved example domain.
  for (const std::string* page : {&s.privacyPolicyKo, &s.privacyPolicyEn, &s.termsKo, &s.termsEn,
                                  &s.videoChannelAddress, &s.storePageAndroid, &s.storePageOther})
    EXPECT_EQ(page->rfind("https://example.com/", 0), 0u) << *page;
  // Compares addresses, not text: the page functions return a reference to the field itself, and
  // true picks the English page.
  EXPECT_EQ(&s.PrivacyPolicyPage(true), &s.privacyPolicyEn);
  EXPECT_EQ(&s.PrivacyPolicyPage(false), &s.privacyPolicyKo);
  EXPECT_EQ(&s.TermsPage(true), &s.termsEn);
  EXPECT_EQ(&s.TermsPage(false), &s.termsKo);
}

TEST(BuildSettings, FileOverridesOnlyTheKeysItHas) {
  TempDir dir;
  // Trailing slashes are cut from server addresses, even several, so that joining a path does not
  // double them. The unknown futureKey is passed over without a log entry, which lets an older
  // build read a newer file.
  Write(dir / "config.json", R"({
    "serverAddress": "https://api.example.org/",
    "serverAddressDev": "http://127.0.0.1:9000///",
    "versionCode": 42,
    "versionName": "1.4.2",
    "appStoreId": 1234567890,
    "packageId": "org.example.sea",
    "futureKey": {"anything": [1, 2]}
  })");
  LogCapture log;
  BuildSettings s = BuildSettings::Load(dir / "config.json");
  EXPECT_EQ(log.entries().size(), 0u) << log.Dump();
  EXPECT_EQ(s.serverAddress, "https://api.example.org");
  EXPECT_EQ(s.ServerUrl(false, "/rpc/mobile/advertise/show/"), "https://api.example.org/rpc/mobile/advertise/show/");
  EXPECT_EQ(s.ServerUrl(true, "/x"), "http://127.0.0.1:9000/x");
  EXPECT_EQ(s.versionCode, 42);
  EXPECT_EQ(s.versionName, "1.4.2");
  EXPECT_EQ(s.packageId, "org.example.sea");
  EXPECT_EQ(s.StorePageForAppStoreId(), "https://example.com/store/app/id1234567890");
  // Fields the file does not mention must equal those of a fresh object.
  BuildSettings d;
  EXPECT_EQ(s.internetCheckAddress, d.internetCheckAddress);
  EXPECT_EQ(s.bannerAdUnitId, d.bannerAdUnitId);
  EXPECT_EQ(s.termsKo, d.termsKo);
}

TEST(BuildSettings, WrongTypesAndNonWebAddressesKeepDefaultsWithAWarningEach) {
  LogCapture log;
  // Six values are refused: a number given as text, a negative id, two schemes that are not web
  // addresses, an address with a space in it, and a number where text belongs. termsKo is valid
  // and must still be taken, so one bad key does not spoil the rest. The raw string needs its json
  // delimiter because the text itself contains a parenthesis followed by a quote, which would end
  // a plain one.
  BuildSettings s = BuildSettings::FromText(R"json({
    "versionCode": "42",
    "appStoreId": -5,
    "internetCheckAddress": "ftp://127.0.0.1/ping",
    "privacyPolicyEn": "javascript:alert(1)",
    "termsEn": "https://example.net/terms en",
    "bannerAdUnitId": 17,
    "termsKo": "https://example.net/terms/ko"
  })json", "cfg.json");
  BuildSettings d;
  EXPECT_EQ(s.versionCode, d.versionCode);
  EXPECT_EQ(s.appStoreId, d.appStoreId);
  EXPECT_EQ(s.internetCheckAddress, d.internetCheckAddress);
  EXPECT_EQ(s.privacyPolicyEn, d.privacyPolicyEn);
  EXPECT_EQ(s.termsEn, d.termsEn);
  EXPECT_EQ(s.bannerAdUnitId, d.bannerAdUnitId);
  EXPECT_EQ(s.termsKo, "https://example.net/terms/ko");
  EXPECT_EQ(log.Count(LogLevel::Warning), 6) << log.Dump();
  EXPECT_EQ(log.Errors(), 0) << log.Dump();
  // With six warnings in total, one for each of these keys accounts for all of them. The prefix is
  // the source name passed to FromText.
  for (const char* key : {"\"versionCode\"", "\"appStoreId\"", "\"internetCheckAddress\"", "\"privacyPolicyEn\"",
                          "\"termsEn\"", "\"bannerAdUnitId\""})
    EXPECT_EQ(log.Count(LogLevel::Warning, std::string("cfg.json: ") + key), 1) << key << "\n" << log.Dump();
}

TEST(BuildSettings, UnusableFilesGiveTheDefaultsAndAnErrorNamingTheFile) {
  TempDir dir;
  // The text breaks off after a complete serverAddress pair, so this also shows that nothing read
  // before the syntax error reaches the result.
  Write(dir / "malformed.json", "{ \"serverAddress\": \"http://10.0.0.1\", ");
  Write(dir / "array.json", R"(["serverAddress", "http://10.0.0.1"])");
  Write(dir / "empty.json", "");
  BuildSettings base;
  // Makes the base differ from the built-in defaults, so returning the defaults instead of the
  // given base would fail the comparison.
  base.versionName = "from the base";
  for (const auto& file : {dir / "malformed.json", dir / "array.json", dir / "empty.json", dir / "missing.json"}) {
    // A fresh capture for each file keeps the counts at one per load.
    LogCapture log;
    BuildSettings s = BuildSettings::Load(file, base);
    ExpectSame(s, base);
    EXPECT_EQ(log.Errors(), 1) << file << "\n" << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error, file.string()), 1) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error, "using the defaults"), 1) << log.Dump();
  }
  LogCapture log;
  ExpectSame(BuildSettings::FromText("{ nope", "inline"), BuildSettings{});
  EXPECT_EQ(log.Count(LogLevel::Error, "inline: malformed JSON"), 1) << log.Dump();
}

TEST(BuildSettings, LayersOverABaseAndInstallsForTheRun) {
  BuildSettings base = BuildSettings::FromText(R"({"versionCode": 5, "packageId": "a.b"})", "base");
  BuildSettings top = BuildSettings::FromText(R"({"versionCode": 6})", "top", base);
  EXPECT_EQ(top.versionCode, 6);
  // The upper layer has no packageId, so the base's value shows through.
  EXPECT_EQ(top.packageId, "a.b");

  // The installed settings are shared by the whole process; without restoring them, later tests in
  // the same run would see version 6.
  BuildSettings before = BuildSettings::Current();
  BuildSettings::Install(top);
  EXPECT_EQ(BuildSettings::Current().versionCode, 6);
  BuildSettings::Install(before);
  EXPECT_EQ(BuildSettings::Current().versionCode, before.versionCode);
}

TEST(BuildSettings, StorePageIdsArePercentEncoded) {
  BuildSettings s;
  EXPECT_EQ(s.StorePageForPackage("com.example.sea_app"), "https://example.com/store/apps/details?id=com.example.sea_app");
  // Left as they are, & would start a new query parameter and # would cut off the rest as a
  // fragment; encoded, the whole text stays inside the id value.
  EXPECT_EQ(s.StorePageForPackage("x&y=1 #z"), "https://example.com/store/apps/details?id=x%26y%3D1%20%23z");
  s.storePageAndroid = "https://example.com/fixed";
  // This replacement address comes back unchanged, with the package id not added anywhere.
  EXPECT_EQ(s.StorePageForPackage("ignored"), "https://example.com/fixed");
}

// The shipped config file must parse cleanly and hold the same values as the
// built-in defaults, so that a build without it behaves the same.
TEST(BuildSettings, ShippedDefaultFileMatchesTheBuiltInDefaults) {
  const char* assets = std::getenv("NAUTILO_ASSETS");
  if (!assets) GTEST_SKIP() << "NAUTILO_ASSETS is not set";
  std::filesystem::path file = std::filesystem::path(assets) / "config" / "default.json";
  // Checked separately because Load falls back to the defaults for a missing file, and the final
  // comparison would then match.
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  LogCapture log;
  BuildSettings s = BuildSettings::Load(file);
  // The comparison alone is not enough: a value refused with a warning also leaves the default in
  // place and would look like a match, so the log has to be empty too.
  EXPECT_EQ(log.entries().size(), 0u) << log.Dump();
  ExpectSame(s, BuildSettings{});
}

}  // namespace
